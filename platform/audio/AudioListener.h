#pragma once
// AudioListener: the ears of the scene (on the camera). Its volume is class-wide: it scales
// every sound and survives a scene reload.
#include "platform/core/Component.h"

namespace engine {

template <class T>
class Reflection;

class AudioListener : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<AudioListener>& r);
  /// Master volume 0..1; values outside are clamped when set.
  static float volume() { return volume_; }
  static void SetVolume(float v);
  /// Pausing holds every sound (a paused game menu may use it).
  static bool pause;

 private:
  static float volume_;
};

}  // namespace engine
