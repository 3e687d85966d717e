#pragma once
// SkinnedMeshRenderer: a mesh bent by an animated skeleton (the hero, units). Headless builds
// keep no bones; bounds come from the mesh at rest.
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

template <class T>
class Reflection;

class SkinnedMeshRenderer : public Renderer {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<SkinnedMeshRenderer>& r);
  MeshPtr sharedMesh;

  Bounds localBounds() const override { return sharedMesh ? sharedMesh->bounds() : Bounds(); }
};

}  // namespace engine
