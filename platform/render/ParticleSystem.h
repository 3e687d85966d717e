#pragma once
// ParticleSystem: an effect that plays for `duration` seconds of scaled time (explosions,
// the flag marker). Headless builds keep its state only; the window draws the particles.
//
// A system that is not `looping` finishes after `duration` and stops by itself. With
// `destroyOnStop` its object is destroyed when it stops (finished or told to), so a template
// copied into the scene cleans itself up.
#include "platform/core/Component.h"

namespace engine {

template <class T>
class Reflection;

class ParticleSystem : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<ParticleSystem>& r);
  ParticleSystem() = default;
  /// Copies the settings; the copy has not played yet.
  ParticleSystem(const ParticleSystem& other);

  /// Seconds of one cycle, > 0.
  float duration = 5.0f;
  bool looping = true;
  /// Plays whenever the object is switched on.
  bool playOnAwake = true;
  /// Destroys the object when the system stops.
  bool destroyOnStop = false;

  /// Starts (or restarts) a cycle; with `withChildren` the systems below it start too.
  void Play(bool withChildren = true);
  /// Stops emitting; with destroyOnStop the object goes at the end of the frame.
  void Stop(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  /// Scaled seconds into the current cycle (0 when stopped).
  float time() const;
  /// How many times Play started this system (dumps and tests).
  int playCount() const { return plays_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StopSelf(bool allowDestroy);
  template <class Fn>
  void ForSystems(bool withChildren, Fn fn);

  bool playing_ = false;
  double startedAt_ = 0;
  int plays_ = 0;
};

}  // namespace engine
