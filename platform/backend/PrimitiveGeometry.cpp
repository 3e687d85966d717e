/*
 * Builds the vertices and indices of the basic shapes on the CPU, centred on the origin. Flat
 * faces come from Quad, round sides from Revolve, which sweeps a profile around the y axis, and
 * the discs that close them from Cap. These all append to one MeshGeometry, so a shape is the sum
 * of the calls made for it, each offsetting its indices by the vertices already there.
 */
#include "platform/backend/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::backend {

namespace {
// Each segment spans 22.5 degrees.
constexpr int kSegments = 16;
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

struct V3 {
  float x, y, z;
};

MeshVertex Vertex(V3 p, V3 n, float u, float v) {
  return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}};
}

// Returns the new vertex's index. Sixteen bits are ample: the largest shape here, the capsule, has
// 85 + 34 + 85 = 204 vertices.
uint16_t Add(MeshGeometry& g, MeshVertex v) {
  g.vertices.push_back(v);
  return static_cast<uint16_t>(g.vertices.size() - 1);
}

void Triangle(MeshGeometry& g, uint16_t a, uint16_t b, uint16_t c) {
  g.indices.insert(g.indices.end(), {a, b, c});
}

// Takes the corners in order around the face. The four vertices are not shared with other faces,
// which keeps a box's edges hard, as each face has its own normal.
void Quad(MeshGeometry& g, V3 a, V3 b, V3 c, V3 d, V3 n) {
  uint16_t i0 = Add(g, Vertex(a, n, 0, 0)), i1 = Add(g, Vertex(b, n, 1, 0));
  uint16_t i2 = Add(g, Vertex(c, n, 1, 1)), i3 = Add(g, Vertex(d, n, 0, 1));
  Triangle(g, i0, i2, i1);
  Triangle(g, i0, i3, i2);
}

void Box(MeshGeometry& g) {
  const float h = 0.5f;
  Quad(g, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  Quad(g, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  Quad(g, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  Quad(g, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  Quad(g, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  Quad(g, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
}

// One step of a profile: distance from the axis, height, and the y part of the unit normal there.
struct Ring {
  float radius, y, normalY;
};

/// A surface of revolution through `rings + 1` profile rings, bottom (t = 0) to top (1).
template <class Profile>
void Revolve(MeshGeometry& g, int rings, Profile profile) {
  auto first = static_cast<uint16_t>(g.vertices.size());
  for (int ring = 0; ring <= rings; ++ring) {
    float t = static_cast<float>(ring) / static_cast<float>(rings);
    Ring p = profile(t);
    // The horizontal part that brings the normal to length 1. The max keeps rounding at a pole,
    // where normalY is 1 or -1, from putting a negative number under the root.
    float nr = std::sqrt(std::max(0.0f, 1 - p.normalY * p.normalY));
    // Runs one past the last segment: the closing vertex repeats the first position but has u = 1
    // instead of 0, so a texture does not run backwards across the seam.
    for (int seg = 0; seg <= kSegments; ++seg) {
      float a = kTurn * static_cast<float>(seg) / kSegments;
      float c = std::cos(a), s = std::sin(a);
      Add(g, Vertex({p.radius * c, p.y, p.radius * s}, {nr * c, p.normalY, nr * s},
                    static_cast<float>(seg) / kSegments, t));
    }
  }
  const int row = kSegments + 1;
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      // Rows hold 17 vertices, so ring 2, segment 3 is first + 37.
      auto at = [&](int r, int s) { return static_cast<uint16_t>(first + r * row + s); };
      Triangle(g, at(ring, seg), at(ring, seg + 1), at(ring + 1, seg + 1));
      Triangle(g, at(ring, seg), at(ring + 1, seg + 1), at(ring + 1, seg));
    }
}

void Cap(MeshGeometry& g, float y, float r, bool top) {
  V3 n{0, top ? 1.0f : -1.0f, 0};
  // The cap has its own centre and rim vertices because its normal is vertical, while the side's
  // normals at the same rim point outwards.
  uint16_t centre = Add(g, Vertex({0, y, 0}, n, 0.5f, 0.5f));
  auto first = static_cast<uint16_t>(g.vertices.size());
  for (int seg = 0; seg <= kSegments; ++seg) {
    float a = kTurn * static_cast<float>(seg) / kSegments;
    Add(g, Vertex({r * std::cos(a), y, r * std::sin(a)}, n, 0, 0));
  }
  for (int seg = 0; seg < kSegments; ++seg)
    Triangle(g, centre, static_cast<uint16_t>(first + seg), static_cast<uint16_t>(first + seg + 1));
}

/// Part of a sphere of `radius` between polar angles from..to, its lower half moved by
/// yLow and its upper half by yHigh (a capsule's two ends).
void Sphere(MeshGeometry& g, float radius, float yLow, float yHigh, int rings, float from,
            float to) {
  // phi = 0 is the bottom pole (ny = -1), pi / 2 the equator and pi the top.
  Revolve(g, rings, [&](float t) {
    float phi = from + (to - from) * t;
    float ny = -std::cos(phi);
    return Ring{radius * std::sin(phi), radius * ny + (ny < 0 ? yLow : yHigh), ny};
  });
}
}  // namespace

MeshGeometry BuildPrimitive(PrimitiveType type) {
  MeshGeometry g;
  const float pi = std::numbers::pi_v<float>;
  // A type outside these cases yields an empty mesh.
  switch (type) {
    case PrimitiveType::Box:
      Box(g);
      break;
    case PrimitiveType::Plane:
      // Ten units square, facing up.
      Quad(g, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
      break;
    case PrimitiveType::Sphere:
      Sphere(g, 0.5f, 0, 0, 10, 0, pi);
      break;
    case PrimitiveType::Capsule:
      // The ends span y = -1 to -0.5 and 0.5 to 1, with the side between them, for a total height
      // of 2. Each end passes the same offset twice, so its equator ring lands right whichever
      // sign rounding gives ny.
      Sphere(g, 0.5f, -0.5f, -0.5f, 4, 0, pi / 2);
      Revolve(g, 1, [](float t) { return Ring{0.5f, -0.5f + t, 0}; });
      Sphere(g, 0.5f, 0.5f, 0.5f, 4, pi / 2, pi);
      break;
    case PrimitiveType::Cylinder:
      Revolve(g, 1, [](float t) { return Ring{0.5f, -1 + 2 * t, 0}; });
      Cap(g, 1, 0.5f, true);
      Cap(g, -1, 0.5f, false);
      break;
    case PrimitiveType::Cone:
      // The slope falls 1 while the radius grows 0.5, so the normal is (1, 0.5) over the root of
      // 1.25, about (0.894, 0.447). At t = 1 the radius is 0 and the ring's 17 vertices meet at
      // the tip, each with its own normal.
      Revolve(g, 1, [](float t) { return Ring{0.5f * (1 - t), -0.5f + t, 0.447f}; });
      Cap(g, -0.5f, 0.5f, false);
      break;
  }
  return g;
}

}  // namespace engine::backend
