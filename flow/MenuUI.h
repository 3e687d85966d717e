#pragma once
// MenuUI: the in-game interface and the fail window, and the ways back into play.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class Reflection;
}

class MenuUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MenuUI>& r);

  static inline engine::Ref<MenuUI> Instance;

  engine::Ref<engine::GameObject> failWindow;
  engine::Ref<engine::GameObject> inGameWindow;
  std::vector<engine::Ref<engine::GameObject>> counters;

  void Awake() override { Instance = this; }
  void ShowInGame();
  void HideInGame();
  /// Time scale 0 and the fail window.
  void ShowFail();
  /// Continue after a win: next zone, or a scene reload after the chain wrapped.
  void NextUI();
};
