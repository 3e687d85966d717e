#pragma once
// NoAdsUI: the no-ads window and its button. The button is hidden at creation when the
// stored "NoAds" is 1 (nothing in the game sets it). The window pauses the game while open.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class NoAdsUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<NoAdsUI>& r);

  static inline engine::Ref<NoAdsUI> Instance;

  engine::Ref<engine::GameObject> noAdsButton;
  engine::Ref<engine::GameObject> noAdsWindow;

  void Awake() override;
  /// Time scale 0 and the window.
  void ShowNoAds();
  /// Time scale 1, window hidden.
  void Close();
  void HideNoAdsButton();
};
