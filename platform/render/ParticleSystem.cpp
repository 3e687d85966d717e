/*
 * Tracks whether an effect is playing and for how long, against the world's scaled time. Play
 * stores a start time, Update ends a one-shot cycle once its duration has passed, and every way of
 * stopping goes through StopSelf, which decides about destroying the object.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/World.h"

namespace engine {

// The run state is left out on purpose of the list, so it takes its defaults: not playing, no
// plays.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      destroyOnStop(other.destroyOnStop) {}

template <class Fn>
void ParticleSystem::ForSystems(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = true;
    ps.startedAt_ = ps.world().timeState().time;
    ++ps.plays_;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& ps) { ps.StopSelf(true); });
}

// Clears playing_ before Destroy, so a later StopSelf, for example from OnDisable, returns at
// once. Templates are kept, since copies are made from them.
void ParticleSystem::StopSelf(bool allowDestroy) {
  if (!playing_) return;
  playing_ = false;
  if (allowDestroy && destroyOnStop && !gameObject().isTemplate()) world().Destroy(gameObject());
}

float ParticleSystem::time() const {
  if (!playing_) return 0.0f;
  double elapsed = world().timeState().time - startedAt_;
  // With duration 5, 12 elapsed seconds read as 2. The duration test avoids fmod by zero, which
  // gives NaN.
  if (looping && duration > 0) elapsed = std::fmod(elapsed, static_cast<double>(duration));
  return static_cast<float>(elapsed);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

// Switching the object off clears the effect; that is not the end of a cycle, so nothing is
// destroyed.
void ParticleSystem::OnDisable() { StopSelf(false); }

void ParticleSystem::Update() {
  if (!playing_ || looping) return;
  // The small tolerance keeps rounding in the summed time from costing one more frame.
  if (world().timeState().time - startedAt_ >= duration - 1e-6) StopSelf(true);
}

}  // namespace engine
