#pragma once
// MenuUI: the in-game interface (joystick area and counters) and the fail window, and the
// three ways back into play: revive by rewarded video, restart with a penalty, and continue
// after a win.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class MenuUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MenuUI>& r);

  static inline engine::Ref<MenuUI> Instance;

  engine::Ref<engine::GameObject> failWindow;             // with its revive and restart buttons
  engine::Ref<engine::GameObject> inGameWindow;           // the joystick area
  std::vector<engine::Ref<engine::GameObject>> counters;  // shown only during play

  void Awake() override { Instance = this; }
  /// In-game interface and counters on, joystick enabled.
  void ShowInGame();
  /// Joystick disabled, in-game interface and counters off.
  void HideInGame();
  /// Time scale 0 and the fail window; the game state stays Game.
  void ShowFail();
  /// Fail window's revive button: a rewarded video under "revive"; once earned, play goes on
  /// where the hero fell, at full health.
  void ReviveForReward();
  /// Fail window's restart button: an interstitial may come, and the hero restarts at the
  /// base with a third of the money lost.
  void RestartUI();
  /// Continue after a win: next zone, or a scene reload after the chain wrapped.
  void NextUI();

 private:
  void Revive();
  void BackToPlay();
};
