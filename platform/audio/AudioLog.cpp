/*
 * Keeps the list of started sounds for a world and turns it into JSON for state dumps.
 */
#include "platform/audio/AudioLog.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/serialization/DumpSections.h"
#include "platform/serialization/ObjectPath.h"

namespace engine {
void AudioLog::Record(const AudioSource& source, const AudioClip& clip, float volume) {
  // Values follow the field order of Entry. The object's path and clip name are stored as text, so
  // an entry stays readable after both are gone.
  entries_.push_back({ObjectPath::Of(source.gameObject()), clip.name(),
                      world_.timeState().frameCount, source.pitch, volume});
}

nlohmann::json AudioLog::Dump() {
  nlohmann::json out = nlohmann::json::array();
  World* w = World::CurrentOrNull();
  AudioLog* log = w ? w->FindSystem<AudioLog>() : nullptr;
  // Without a current world or a log in it, the dump is an empty array, not null.
  if (!log) return out;
  for (const Entry& e : log->entries_)
    out.push_back({{"source", e.source},
                   {"frame", e.frame},
                   {"clip", e.clip},
                   {"pitch", e.pitch},
                   {"volume", e.volume}});
  return out;
}

void AudioLog::RegisterDumpSection() { DumpSections::Add("sounds", &AudioLog::Dump); }

}  // namespace engine
