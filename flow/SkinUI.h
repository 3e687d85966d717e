#pragma once
// SkinUI: the skin screen. Opening pauses the game and hides the in-game interface; the
// arrows step through the unlocked hats and materials (wrapping at both ends); closing
// resumes, shows the in-game interface and may bring an interstitial.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class SkinUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SkinUI>& r);

  static inline engine::Ref<SkinUI> Instance;

  engine::Ref<engine::GameObject> skinZone;  // the preview stage, shown while open
  engine::Ref<engine::GameObject> skinUI;
  engine::Ref<engine::GameObject> selectButton;  // shown while the worn look is unlocked
  engine::Ref<engine::GameObject> blockButton;   // shown instead otherwise

  void Awake() override { Instance = this; }

  void ShowUI();
  void SelectUI();
  void Back() { SelectUI(); }
  /// Previous (`left`) or next unlocked material, wrapping.
  void MoveBodyUI(bool left);
  /// Previous (`left`) or next unlocked hat, wrapping.
  void MoveHatUI(bool left);

  /// The position after stepping from `position` among `count` entries, wrapping.
  static int Step(int position, int count, bool left);

 private:
  void UpdateButtons();
  void SetOpen(bool open);
};
