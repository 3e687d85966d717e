#pragma once
// PrimitiveGeometry: triangle lists of the engine's unit primitives (engine::Mesh::Primitive
// sizes: box and sphere 1 across, cylinder and capsule 1 across and 2 high, plane 10 x 10,
// cone 1 across and 1 high), centred on the origin, in the left-handed engine space.
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine::backend {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

/// Indexed triangles: shared vertices keep a software rasteriser's vertex work small.
struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
};

/// Drawn without face culling, so the winding carries no meaning.
MeshGeometry BuildPrimitive(PrimitiveType type);

}  // namespace engine::backend
