/*
 * Flips the stored mute flag and brings the listener volume and the cross icon into line with it.
 */
#include "services/SettingsUI.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"

void SettingsUI::ToggleSound() {
  // The flag is inverted: 0 or missing becomes 1, giving volume 0; the next press returns to 0 and
  // volume 1.
  const int muted = engine::PlayerPrefs::GetInt("soundOn", 0) == 0 ? 1 : 0;
  engine::PlayerPrefs::SetInt("soundOn", muted);
  engine::AudioListener::SetVolume(static_cast<float>(1 - muted));
  if (crossSound) crossSound->SetActive(muted == 1);
}

void SettingsUI::Reflect(engine::Reflection<SettingsUI>& r) {
  r.Field("crossSound", &SettingsUI::crossSound);
  r.Method("ToggleSound", &SettingsUI::ToggleSound);
}
