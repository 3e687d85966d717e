#pragma once
// RewardUnitUI: the offer window of the rewarded battle unit. Accepting asks for a rewarded
// video (placement "unit"); the ride begins only when the video pays.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class RewardUnitUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<RewardUnitUI>& r);

  static inline engine::Ref<RewardUnitUI> Instance;

  engine::Ref<engine::GameObject> window;    // the offer window
  engine::Ref<engine::GameObject> _trigger;  // the offer trigger that opened it

  void Awake() override { Instance = this; }
  /// Called by RewardTrigger: hides the hero's bar, shows the window, remembers `trigger`.
  void Show(engine::GameObject& trigger);
  /// The close control.
  void Hide();
  /// The accept control: closes the window and asks for the video.
  void UseUI();
  /// The video paid: the ride begins and the offer's trigger goes for good.
  void Success();

 private:
  void CloseWindow();
};
