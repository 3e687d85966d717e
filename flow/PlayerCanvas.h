#pragma once
// PlayerCanvas: the small canvas above the hero with its health bar. The bar hides while
// upgrade windows are open; the canvas can be lent to the rewarded battle unit, and while it
// is lent the bar stays hidden whatever ToggleHpBar asks.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class PlayerCanvas : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerCanvas>& r);

  static inline engine::Ref<PlayerCanvas> Instance;
  /// Local position of the canvas above its carrier.
  static constexpr engine::Vector3 kAbove{0, 4, 0};

  engine::Ref<engine::GameObject> hpBar;
  bool _hideHpBar = false;  // set while the canvas is lent

  void Awake() override { Instance = this; }
  /// Upgrade windows: false while open, true when closed. Ignored while lent.
  void ToggleHpBar(bool active);
  /// Lends the canvas to `tr` at `localPos` and hides the bar.
  void ChangeParent(engine::Transform* tr, engine::Vector3 localPos);
  /// Gives the canvas back to the hero at kAbove and shows the bar.
  void Reset();
};
