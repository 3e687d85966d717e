#pragma once
// NavMeshSurface: asks for the World's navigation mesh to be built from the walkable geometry:
// the non-trigger colliders of active objects whose layer is in `layerMask` and that have no
// non-kinematic rigid body (grounds, bridges; static obstacles cut holes). Colliders on objects
// with a NavMeshAgent are left out: agents are not ground.
//
// The mesh is built at the frame's end after the surface is first enabled and after each
// BuildNavMesh() request; several requests in one frame make one build.
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/physics/LayerMask.h"

namespace engine {

template <class T>
class Reflection;

class NavMeshSurface : public Component {
 public:
  NavMeshSurface() = default;
  /// Copies the settings; the copy counts its own requests.
  NavMeshSurface(const NavMeshSurface& o)
      : Component(o), layerMask(o.layerMask), settings(o.settings) {}

  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<NavMeshSurface>& r);

  /// Layers whose colliders are walkable geometry.
  LayerMask layerMask;
  NavMeshBuildSettings settings;

  /// Requests a rebuild at the end of this frame (from current geometry at that point).
  void BuildNavMesh();
  /// How many times BuildNavMesh() was called on this surface.
  int buildRequests() const { return buildRequests_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int buildRequests_ = 0;
};

}  // namespace engine
