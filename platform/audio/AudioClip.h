#pragma once
// AudioClip: a sound asset. The game's sounds are synthesised from a few kinds of effect
// (assets.json "sounds": {"Name": {"synth": "shot", "volume": 1}}); a backend with a device
// renders the waveform, headless builds keep the description.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serialization/AssetKind.h"

namespace engine {

enum class SynthKind { Shot, Explosion, Upgrade, Flag, Chest, ChestGold, Click };

class AudioClip {
 public:
  AudioClip(SynthKind synth, float volume = 1.0f, std::string name = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  SynthKind synth() const { return synth_; }
  /// Loudness of the clip itself, 0..1 (multiplies the source's volume).
  float volume() const { return volume_; }
  /// Seconds the clip lasts at pitch 1.
  float length() const;

  /// "shot" | "explosion" | "upgrade" | "flag" | "chest" | "chestGold" | "click".
  static std::optional<SynthKind> ParseSynth(std::string_view text);
  static std::string_view SynthName(SynthKind kind);
  /// A clip from its assets.json record {"synth", "volume"} (volume defaults to 1). Empty with
  /// `error` set on a bad record.
  static std::shared_ptr<AudioClip> FromRecord(const std::string& name,
                                               const nlohmann::json& record, std::string& error);

 private:
  SynthKind synth_;
  float volume_;
  std::string name_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Scene fields of type AudioClipPtr read "sound:Name" and dump the same.
template <>
struct AssetCodec<AudioClipPtr> {
  static const AssetKind& Kind();
};

}  // namespace engine
