#pragma once
// FlagTrigger: the zone's flag and its trigger volume. Once the zone's enemy tower has fallen
// a particle effect marks the flag; the hero walking in then lowers, recolours and raises it
// over 4 s of game time, and only then counts as in the zone, which wins it.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T>
class Reflection;
class ParticleSystem;
class Renderer;
}  // namespace engine
class Level;

class FlagTrigger : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<FlagTrigger>& r);

  /// Seconds of each half of the flag animation (down, then up).
  static constexpr float kHalfSeconds = 2;

  engine::Ref<engine::Renderer> flag;  // moved along its parent's y between 1 and -1
  std::vector<engine::Ref<engine::Renderer>> renderers;  // recoloured at the end
  engine::Ref<engine::ParticleSystem> boop;              // marks the flag as ready to be taken
  engine::Ref<Level> level;                              // found at start
  bool used = false;                                     // the flag has been taken

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void LevelCanEnded();
  engine::Routine AnimFlag();
  void SetFlagHeight(float y);
  void Recolour();
};
