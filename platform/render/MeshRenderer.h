#pragma once
// MeshRenderer: draws a mesh with its materials. Scene fields {mesh, materials}; a mesh is a
// primitive name ("box") or "mesh:Name" from the assets.
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

template <class T>
class Reflection;

class MeshRenderer : public Renderer {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<MeshRenderer>& r);
  /// The shape drawn; empty draws nothing (bounds shrink to the object's position).
  MeshPtr mesh;

  Bounds localBounds() const override { return mesh ? mesh->bounds() : Bounds(); }
};

}  // namespace engine
