#pragma once
// SettingsUI: the settings screen's sound switch. The stored "soundOn" is 1 when sound is
// OFF; it is applied only when toggled, so each run starts at full volume.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

class SettingsUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SettingsUI>& r);

  engine::Ref<engine::GameObject> crossSound;  // drawn over the sound icon while muted

  /// The sound button: flips "soundOn", sets the listener volume (1 on, 0 off) and the cross.
  void ToggleSound();
};
