#pragma once
// Reward::RewardController: the single switch between the hero and the rewarded battle unit.
// Not to be confused with Utility::RewardController, the rewarded-video gateway.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}
class RewardUnit;

namespace Reward {

class RewardController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<RewardController>& r);

  /// Squared length under which EndUse's point means "leave the hero where it was".
  static constexpr float kNoMove = 1e-10f;

  static inline engine::Ref<RewardController> Instance;

  /// The unit of the offer last entered (set by RewardTrigger, emptied by EndUse).
  engine::Ref<RewardUnit> unit;

  void Awake() override { Instance = this; }
  /// The ride begins: hides the hero, enables `unit`, the camera follows it.
  void StartUse();
  /// The ride ends: the hero reappears at `tp`, or where it was for the zero point; the
  /// camera follows the hero again.
  void EndUse(engine::Vector3 tp);
};

}  // namespace Reward
