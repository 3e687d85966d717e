/*
 * Keeps the name of the running clip and a clock that Update advances until clipLength is reached.
 * An empty playing_ means stopped, and the code here poses no part.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

Animation::Animation(const Animation& other)
    : Behaviour(other),
      clip(other.clip),
      clips(other.clips),
      clipLength(other.clipLength),
      looping(other.looping),
      playAutomatically(other.playAutomatically) {}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
  // An empty name would match an empty default clip, so it is refused separately below.
  bool known = name == clip || std::find(clips.begin(), clips.end(), name) != clips.end();
  if (!known || name.empty()) {
    Log::Warn("Animation on '{}': no clip '{}'", gameObject().name(), name);
    return false;
  }
  playing_ = std::string(name);
  time_ = 0;
  return true;
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  if (playing_.empty()) return;
  time_ += Time::deltaTime();
  // Without looping the clip stops here; with it time_ keeps growing and is not wrapped.
  if (!looping && time_ >= clipLength) Stop();
}

}  // namespace engine
