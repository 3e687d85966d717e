/*
 * Ties the navigation classes to scene files: each Reflect names the members a scene may set, and
 * the register function enters the two component classes, while the build settings come in as a
 * field of the surface.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/serialization/Reflection.h"

namespace engine {

void NavMeshBuildSettings::Reflect(Reflection<NavMeshBuildSettings>& r) {
  r.Field("agentRadius", &NavMeshBuildSettings::agentRadius);
  r.Field("agentHeight", &NavMeshBuildSettings::agentHeight);
  r.Field("agentClimb", &NavMeshBuildSettings::agentClimb);
  r.Field("agentSlope", &NavMeshBuildSettings::agentSlope);
  r.Field("voxelSize", &NavMeshBuildSettings::voxelSize);
}

void NavMeshSurface::Reflect(Reflection<NavMeshSurface>& r) {
  r.Field("layerMask", &NavMeshSurface::layerMask);
  // With several surfaces enabled, a build takes the settings of the first one but joins the layer
  // masks of them all.
  r.Field("settings", &NavMeshSurface::settings);
  r.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

// Same order as the numbers StartBuild's crowd relies on: 0 turns avoidance off, and 4, the high
// level, picks crowd slot 3.
ENGINE_ENUM_NAMES(ObstacleAvoidanceType, "NoObstacleAvoidance", "LowQualityObstacleAvoidance",
                  "MedQualityObstacleAvoidance", "GoodQualityObstacleAvoidance",
                  "HighQualityObstacleAvoidance");

// Crowd index, velocity and path state stay out, being set as the agent joins and moves.
void NavMeshAgent::Reflect(Reflection<NavMeshAgent>& r) {
  r.Field("speed", &NavMeshAgent::speed);
  r.Field("acceleration", &NavMeshAgent::acceleration);
  r.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  r.Field("radius", &NavMeshAgent::radius);
  r.Field("height", &NavMeshAgent::height);
  r.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  r.Field("updateRotation", &NavMeshAgent::updateRotation);
  r.Field("isStopped", &NavMeshAgent::isStopped);
  r.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
}

void RegisterNavigationComponents() {
  RegisterReflected<NavMeshSurface>();
  RegisterReflected<NavMeshAgent>();
}

}  // namespace engine
