#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace engine {

void NavMeshSurface::BuildNavMesh() {
  ++buildRequests_;
  world().System<NavigationSystem>().RequestBuild(true);
}

void NavMeshSurface::OnEnable() {
  NavigationSystem& nav = world().System<NavigationSystem>();
  nav.Add(*this);
  // Stands in for mesh data baked with the scene: the first enable builds once.
  if (!nav.hasMesh()) nav.RequestBuild(false);
}

void NavMeshSurface::OnDisable() {
  if (auto* nav = world().FindSystem<NavigationSystem>()) nav->Remove(*this);
}

}  // namespace engine
