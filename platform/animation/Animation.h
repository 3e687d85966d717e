#pragma once
// Animation: the simple clip player (a flag waving, a chest lid). It plays its default clip
// when the object is switched on (playAutomatically) and for `clipLength` seconds of scaled
// time, or until stopped when the clip loops.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace engine {

template <class T>
class Reflection;

class Animation : public Behaviour {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Animation>& r);
  Animation() = default;
  /// Copies the settings; the copy is not playing.
  Animation(const Animation& other);

  /// The default clip's name.
  std::string clip;
  /// Other clips Play(name) accepts.
  std::vector<std::string> clips;
  /// Seconds one run of a clip lasts, > 0.
  float clipLength = 1.0f;
  bool looping = false;
  bool playAutomatically = true;

  /// Plays the default clip from its start; false when there is none.
  bool Play();
  /// Plays clip `name` (the default or one of `clips`); false, and logged, for another name.
  bool Play(std::string_view name);
  void Stop() { playing_.clear(); }
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(std::string_view name) const { return playing_ == name; }
  /// The clip now playing, or "".
  const std::string& playingClip() const { return playing_; }
  float time() const { return time_; }

  void OnEnable() override;
  void Update() override;

 private:
  std::string playing_;
  float time_ = 0;
};

}  // namespace engine
