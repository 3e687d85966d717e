#include "platform/backend/PrimitiveGeometry.h"

#include <cmath>
#include <numbers>

namespace engine::backend {

namespace {
constexpr int kSegments = 24;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct V3 {
  float x, y, z;
};

MeshVertex Vertex(V3 p, V3 n, float u, float v) {
  return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}};
}

/// Two triangles a-b-c, a-c-d wound so their front faces the normal.
void Quad(std::vector<MeshVertex>& out, V3 a, V3 b, V3 c, V3 d, V3 n) {
  out.push_back(Vertex(a, n, 0, 0));
  out.push_back(Vertex(c, n, 1, 1));
  out.push_back(Vertex(b, n, 1, 0));
  out.push_back(Vertex(a, n, 0, 0));
  out.push_back(Vertex(d, n, 0, 1));
  out.push_back(Vertex(c, n, 1, 1));
}

void Box(std::vector<MeshVertex>& out) {
  const float h = 0.5f;
  Quad(out, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  Quad(out, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  Quad(out, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  Quad(out, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  Quad(out, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  Quad(out, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
}

void Plane(std::vector<MeshVertex>& out) {
  const float h = 5.0f;
  Quad(out, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
}

/// A surface of revolution: radius(t) and height(t) for t from bottom (0) to top (1).
template <class Profile>
void Revolve(std::vector<MeshVertex>& out, int rings, Profile profile) {
  auto at = [&](int ring, int seg) {
    float t = static_cast<float>(ring) / rings;
    auto [r, y, ny] = profile(t);
    float a = kTau * seg / kSegments;
    float c = std::cos(a), s = std::sin(a);
    float nr = std::sqrt(std::max(0.0f, 1 - ny * ny));
    return Vertex({r * c, y, r * s}, {nr * c, ny, nr * s}, static_cast<float>(seg) / kSegments, t);
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      MeshVertex a = at(ring, seg), b = at(ring, seg + 1), c = at(ring + 1, seg + 1),
                 d = at(ring + 1, seg);
      out.insert(out.end(), {a, b, c, a, c, d});
    }
}

struct Ring {
  float radius, y, normalY;
};

void Cap(std::vector<MeshVertex>& out, float y, float r, bool top) {
  V3 n{0, top ? 1.0f : -1.0f, 0};
  for (int seg = 0; seg < kSegments; ++seg) {
    float a0 = kTau * seg / kSegments, a1 = kTau * (seg + 1) / kSegments;
    MeshVertex c = Vertex({0, y, 0}, n, 0.5f, 0.5f);
    MeshVertex p0 = Vertex({r * std::cos(a0), y, r * std::sin(a0)}, n, 0, 0);
    MeshVertex p1 = Vertex({r * std::cos(a1), y, r * std::sin(a1)}, n, 1, 0);
    if (top)
      out.insert(out.end(), {c, p1, p0});
    else
      out.insert(out.end(), {c, p0, p1});
  }
}

void Sphere(std::vector<MeshVertex>& out, float radius, float yLow, float yHigh, int rings,
            float fromAngle, float toAngle) {
  // Part of a sphere of `radius` from polar angle fromAngle to toAngle, its centre moved to
  // yLow below the equator and yHigh above it (a capsule's two halves).
  Revolve(out, rings, [&](float t) {
    float phi = fromAngle + (toAngle - fromAngle) * t;
    float ny = -std::cos(phi);
    float y = radius * ny + (ny < 0 ? yLow : yHigh);
    return Ring{radius * std::sin(phi), y, ny};
  });
}
}  // namespace

std::vector<MeshVertex> BuildPrimitive(PrimitiveType type) {
  std::vector<MeshVertex> out;
  const float pi = std::numbers::pi_v<float>;
  switch (type) {
    case PrimitiveType::Box:
      Box(out);
      break;
    case PrimitiveType::Plane:
      Plane(out);
      break;
    case PrimitiveType::Sphere:
      Sphere(out, 0.5f, 0, 0, 12, 0, pi);
      break;
    case PrimitiveType::Capsule:
      Sphere(out, 0.5f, -0.5f, -0.5f, 6, 0, pi / 2);
      Revolve(out, 1, [](float t) { return Ring{0.5f, -0.5f + t, 0}; });
      Sphere(out, 0.5f, 0.5f, 0.5f, 6, pi / 2, pi);
      break;
    case PrimitiveType::Cylinder:
      Revolve(out, 1, [](float t) { return Ring{0.5f, -1 + 2 * t, 0}; });
      Cap(out, 1, 0.5f, true);
      Cap(out, -1, 0.5f, false);
      break;
    case PrimitiveType::Cone:
      Revolve(out, 1, [](float t) { return Ring{0.5f * (1 - t), -0.5f + t, 0.447f}; });
      Cap(out, -0.5f, 0.5f, false);
      break;
  }
  return out;
}

}  // namespace engine::backend
