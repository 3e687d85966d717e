#pragma once
// NavMeshAgent: walks its object over the navigation mesh among the other agents (crowd
// avoidance). Agents move after Update (frame step 7) and own their transform's position while
// enabled: a position written from outside is a warp to the nearest point of the mesh at the
// next move. An agent away from the mesh stands where it is and joins when a rebuilt mesh
// reaches it; a disabled agent leaves the crowd and its body where it is. Agents survive mesh
// rebuilds, keeping their destinations.
//
// Settings are read at every move, so changes take effect at the next one.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace engine {

template <class T>
class Reflection;
class NavigationSystem;

/// How hard an agent works to steer round the agents near it: the crowd samples velocities
/// around the one it wants and keeps the one least likely to collide. Each level up samples
/// more (directions x rings x refinements: low 5x2x1, medium 5x2x2, good 7x2x3, high 7x2x5,
/// the library's own default) and costs more; with none only the agents' push apart is kept.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance,
};

class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  /// Copies the settings only; the copy joins the crowd when enabled.
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<NavMeshAgent>& r);

  /// Top speed, world units/s.
  float speed = 3.5f;
  /// Units/s^2 for speeding up and braking.
  float acceleration = 8.0f;
  /// Turning speed of the body while updateRotation is on, degrees/s.
  float angularSpeed = 120.0f;
  /// Clearance kept from other agents, world units (crowd limit: 8).
  float radius = 0.5f;
  float height = 2.0f;
  /// Stops this far (along the path) before the destination, world units.
  float stoppingDistance = 0.0f;
  /// Turns the body towards where it walks.
  bool updateRotation = true;
  /// Holds the agent still while keeping its path.
  bool isStopped = false;
  /// Avoidance quality, chosen by the content per kind of agent (see the enum).
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

  /// Walks to `target`, or to the nearest point of the mesh to it. False when there is no mesh
  /// near it at all (the request is kept and tried again after a rebuild).
  bool SetDestination(Vector3 target);
  /// The point walked to (on the mesh once the request is taken), else the agent's position.
  Vector3 destination() const;
  /// Forgets the destination; the agent brakes to a stand.
  void ResetPath();
  /// Has a destination it is walking to (or holding at stoppingDistance from).
  bool hasPath() const { return hasPath_; }
  /// World units/s, as of the last move.
  Vector3 velocity() const { return velocity_; }
  /// In the crowd, standing on the mesh.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  /// Along the path to the destination, world units; 0 without a path.
  float remainingDistance() const { return remaining_; }
  /// Moves the agent to the nearest point of the mesh to `position` now; false (and the agent
  /// stands there off the mesh) when the mesh does not reach it.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  // Crowd bookkeeping, owned by the NavigationSystem.
  int crowdIndex_ = -1;
  Vector3 lastWritten_;  // the position this agent last wrote, to spot outside moves
  Vector3 velocity_;
  Vector3 requested_;  // as asked
  Vector3 target_;     // on the mesh
  float remaining_ = 0;
  bool wantsPath_ = false;       // a destination is set
  bool requestPending_ = false;  // not yet given to the crowd
  bool hasPath_ = false;
  bool holding_ = false;     // within stoppingDistance: standing, path kept
  float appliedSpeed_ = -1;  // what the crowd was last told (-1: nothing yet)
  float appliedAcceleration_ = -1;
  float appliedRadius_ = -1;
  float appliedHeight_ = -1;
  int appliedAvoidance_ = -1;
};

}  // namespace engine
