#pragma once
// WinPopup: the window shown after a zone is won. (Thin for now: it opens its object.)
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class Reflection;
}

class WinPopup : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<WinPopup>& r);

  static inline engine::Ref<WinPopup> _instance;
  /// How often Show was called (read by tests and dumps).
  static inline int shownCount = 0;

  void Awake() override { _instance = this; }
  /// Opens the popup of the scene.
  static void Show();
};
