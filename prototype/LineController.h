#pragma once
// LineController: moves the front line with the friendly base's share of the strength needed
// against the enemy, and holds the mode at the line once that strength is reached.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace engine {
template <class T>
class Reflection;
class Transform;
}  // namespace engine

namespace Legacy {
class BaseController;

class LineController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<LineController>& r);

  /// Fraction of the remaining gap the line closes each frame (not scaled by frame time).
  static constexpr float kStepFraction = 0.005f;

  // ---- Scene data ----
  engine::Ref<engine::Transform> line;
  /// World units the line travels at full strength.
  float maxDistance = 20;
  engine::Ref<BaseController> mainBase;

  // ---- State ----
  /// mainBase.friendlyPower, refreshed each frame.
  float friendlyPower = 0;
  /// mainBase.enemyPower, taken at start. At 0 or less the line stays where it is.
  float powerToWin = 0;
  engine::Vector3 finalLinePos;
  engine::Vector3 startPos;

  void Start() override;
  void Update() override;
};

}  // namespace Legacy
