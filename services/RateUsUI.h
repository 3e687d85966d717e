#pragma once
// RateUsUI: the rate-us prompt, shown by the win popup after the first win. The positive
// answer opens the store page; closing stores when to ask again (three days on).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class RateUsUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<RateUsUI>& r);

  /// Days after a close before the prompt is due again ("RateUsNext").
  static constexpr int kAskAgainDays = 3;

  static inline engine::Ref<RateUsUI> Instance;

  engine::Ref<engine::GameObject> window;
  std::string marketUrl = "market://details?id=brenic.tolvash.querin.mosk";

  void Awake() override { Instance = this; }
  void Show();
  /// Hides the prompt, stores "RateUs" = 1, opens `marketUrl` (one argument, no shell).
  void Excellent();
  /// Hides the prompt, stores "RateUs" = -1 and "RateUsNext" = now + 3 local days.
  void Close();
};
