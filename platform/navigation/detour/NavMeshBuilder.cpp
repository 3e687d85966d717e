#include "platform/navigation/detour/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/detour/NavMeshTiles.h"

namespace engine::detail {

namespace {

// Latitude-longitude rings of a unit sphere, split at the equator so a capsule can stretch it.
constexpr int kSegments = 8;
constexpr int kRings = 6;
}  // namespace

int NavMeshBuilder::AddVertex(Vector3 v) {
  verts_.insert(verts_.end(), {v.x, v.y, v.z});
  return static_cast<int>(verts_.size() / 3 - 1);
}

void NavMeshBuilder::AddTriangle(int a, int b, int c, Vector3 inside) {
  // Recast reads a triangle's up side from its winding: face it away from the shape's inside.
  auto at = [&](int i) { return Vector3(verts_[i * 3], verts_[i * 3 + 1], verts_[i * 3 + 2]); };
  Vector3 va = at(a), vb = at(b), vc = at(c);
  Vector3 e0 = vb - va, e1 = vc - va;
  Vector3 n(e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x);
  Vector3 out = (va + vb + vc) / 3.0f - inside;
  if (Vector3::Dot(n, out) < 0) std::swap(b, c);
  tris_.insert(tris_.end(), {a, b, c});
}

void NavMeshBuilder::AddShape(const ColliderShape& s, Vector3 position, Quaternion rotation) {
  Vector3 center = position + rotation * s.center;
  if (s.kind == ColliderShape::Kind::Box) {
    int base = static_cast<int>(verts_.size() / 3);
    for (int i = 0; i < 8; ++i) {
      Vector3 local((i & 1 ? 1.f : -1.f) * s.halfExtents.x, (i & 2 ? 1.f : -1.f) * s.halfExtents.y,
                    (i & 4 ? 1.f : -1.f) * s.halfExtents.z);
      AddVertex(center + rotation * local);
    }
    // Each face as two triangles of corner indices (bit 0 = +x, bit 1 = +y, bit 2 = +z).
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
      AddTriangle(base + f[0], base + f[1], base + f[2], center);
      AddTriangle(base + f[0], base + f[2], base + f[3], center);
    }
    return;
  }
  // Spheres and capsules: a sphere whose two halves sit at the capsule's cap centres.
  float r = s.radius;
  float half = s.kind == ColliderShape::Kind::Capsule ? std::max(0.0f, s.height * 0.5f - r) : 0;
  Vector3 axis;
  (s.direction == 0 ? axis.x : s.direction == 2 ? axis.z : axis.y) = 1;
  int base = static_cast<int>(verts_.size() / 3);
  for (int ring = 0; ring <= kRings; ++ring) {
    float lat = Mathf::PI * (static_cast<float>(ring) / kRings - 0.5f);
    for (int seg = 0; seg < kSegments; ++seg) {
      float lon = 2 * Mathf::PI * static_cast<float>(seg) / kSegments;
      // Unit sphere around the y axis, then turned so y is the capsule's axis.
      Vector3 p(Mathf::Cos(lat) * Mathf::Cos(lon), Mathf::Sin(lat),
                Mathf::Cos(lat) * Mathf::Sin(lon));
      Vector3 local = s.direction == 0   ? Vector3(p.y, p.z, p.x)
                      : s.direction == 2 ? Vector3(p.x, p.z, p.y)
                                         : p;
      local = local * r + axis * (p.y < 0 ? -half : half);
      AddVertex(center + rotation * local);
    }
  }
  auto idx = [&](int ring, int seg) { return base + ring * kSegments + seg % kSegments; };
  for (int ring = 0; ring < kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      AddTriangle(idx(ring, seg), idx(ring + 1, seg), idx(ring + 1, seg + 1), center);
      AddTriangle(idx(ring, seg), idx(ring + 1, seg + 1), idx(ring, seg + 1), center);
    }
}

namespace {
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}
}  // namespace

bool NavMeshBuilder::SameInput(const NavMeshBuildSettings& s, const NavMeshBuilder& other,
                               const NavMeshBuildSettings& otherSettings) const {
  // Bytes, not values: -0 and 0, or two NaNs, are not taken as the same input.
  static_assert(sizeof(NavMeshBuildSettings) == 5 * sizeof(float), "compared as bytes");
  return std::memcmp(&s, &otherSettings, sizeof s) == 0 && SameBytes(tris_, other.tris_) &&
         SameBytes(verts_, other.verts_);
}

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildSettings& s,
                                                   std::string* error, int threads,
                                                   NavMeshTileCache* cache) const {
  if (error) error->clear();
  if (tris_.empty()) {
    if (error) *error = "no walkable geometry";
    return nullptr;
  }
  return BuildTiled(s, verts_, tris_, threads, cache, error);
}

}  // namespace engine::detail
