#pragma once
// AudioLog: every sound played in a world, in order, for state dumps ("sounds") and tests.
// A world system: World::System<AudioLog>() (made on first use; kept over a scene reload).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace engine {

class AudioSource;
class AudioClip;
class World;

class AudioLog : public WorldSystem {
 public:
  struct Entry {
    std::string source;  // scene path of the source's object ("/UI/Sound/Shoot")
    std::string clip;    // clip name
    uint64_t frame = 0;  // Time::frameCount() when it started
    float pitch = 1;
    float volume = 1;  // source x clip x listener
  };

  explicit AudioLog(World& world) : world_(world) {}

  /// Called by AudioSource when a clip starts.
  void Record(const AudioSource& source, const AudioClip& clip, float volume);
  const std::vector<Entry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  /// [{"source", "frame", "clip", "pitch", "volume"}] of the current world.
  static nlohmann::json Dump();
  /// Adds the "sounds" section to state dumps (once at start-up).
  static void RegisterDumpSection();

 private:
  World& world_;
  std::vector<Entry> entries_;
};

}  // namespace engine
