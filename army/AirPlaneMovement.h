#pragma once
// AirPlaneMovement: flies in a straight line at constant speed, nose on its destination,
// without the navigation mesh. While it faces a look point it hovers and turns about the
// vertical axis; as the rewarded battle unit it glides at height 2 inside the flight area.
#include "movement/AgentMovement.h"

namespace engine {
template <class T>
class Reflection;
}

class AirPlaneMovement : public AgentMovement {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<AirPlaneMovement>& r);

  /// Flying height of the rewarded aeroplane, world units.
  static constexpr float kAutoHeight = 2;

  engine::Vector3 targetPos;  // where it flies to
  float speed = 1;            // world units per second
  bool _autoHeight = false;   // it is the rewarded battle unit

  void Start() override;
  void Update() override;
  /// Leaves a smoke puff (GameManager's poof) 1 unit above where it stood.
  void OnDestroy() override;

  void ChangeDestination(engine::Vector3 destination) override { targetPos = destination; }
  /// Hovers where it is.
  void Stop() override;

 protected:
  bool NeedsAgent() const override { return false; }  // flies off the navigation mesh

 private:
  void Fly();
  void Hover(engine::Vector3 lookPoint);
};
