#pragma once
// TankMovement: the hull walks on the navigation mesh like any agent; the turret turns
// smoothly towards the look point, or back to its side's forward direction without one.
#include "movement/AgentMovement.h"

namespace engine {
template <class T>
class Reflection;
}

class TankMovement : public AgentMovement {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<TankMovement>& r);

  engine::Ref<engine::Transform> tower;  // the turret
  float smooth = 10;                     // turret turning factor per second

  void Start() override;
  void Update() override;
  /// Leaves a smoke puff (GameManager's poof) 1 unit above where it stood.
  void OnDestroy() override;

  /// Turret rotation at rest: +z for a friendly tank, -z for a hostile one.
  static engine::Quaternion RestRotation(bool enemy);
};
