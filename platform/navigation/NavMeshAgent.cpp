/*
 * Holds an agent's settings and its current request, and leaves the walking to the
 * NavigationSystem. Enabling adds the agent to that system and disabling removes it;
 * SetDestination only marks a request as pending for the system to take up.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace engine {

NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      radius(o.radius),
      height(o.height),
      stoppingDistance(o.stoppingDistance),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped),
      obstacleAvoidanceType(o.obstacleAvoidanceType) {}

NavMeshAgent::~NavMeshAgent() {
  // Uses FindSystem, so tearing an agent down does not create a navigation system just to leave
  // it.
  if (auto* nav = world().FindSystem<NavigationSystem>(); nav && crowdIndex_ >= 0)
    nav->Remove(*this);
}

void NavMeshAgent::OnEnable() {
  // It joins the crowd at its next move, from wherever it stands then.
  lastWritten_ = transform().position();
  world().System<NavigationSystem>().Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (auto* nav = world().FindSystem<NavigationSystem>()) nav->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  // The same destination again (asked every frame) keeps the path being walked.
  if (!(wantsPath_ && target == requested_)) {
    requested_ = target;
    wantsPath_ = true;
    requestPending_ = true;
  }
  auto* nav = world().FindSystem<NavigationSystem>();
  // True says only that a mesh exists, not that the target can be reached.
  return nav && nav->hasMesh();
}

Vector3 NavMeshAgent::destination() const {
  if (hasPath_) return target_;
  return wantsPath_ ? requested_ : transform().position();
}

void NavMeshAgent::ResetPath() {
  if (auto* nav = world().FindSystem<NavigationSystem>())
    nav->Reset(*this);
  else
    wantsPath_ = requestPending_ = hasPath_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
  return world().System<NavigationSystem>().Warp(*this, position);
}

}  // namespace engine
