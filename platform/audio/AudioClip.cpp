/*
 * Describes synthesised sounds by kind, volume and name, and reads them from asset records. One
 * table ties each kind to its text name and its length, and both parsing and lookup go through it.
 * No waveform is made here.
 */
#include "platform/audio/AudioClip.h"

#include <array>

#include "platform/core/Mathf.h"
#include "platform/render/AssetRecord.h"

namespace engine {
namespace {
struct SynthInfo {
  std::string_view name;
  float seconds;
};
// The order must match SynthKind, because ParseSynth casts an index to the enum and length() and
// SynthName index by it. "flag" sits at 3, which is SynthKind::Flag.
constexpr std::array<SynthInfo, 7> kSynths = {{{"shot", 0.15f},
                                               {"explosion", 0.8f},
                                               {"upgrade", 0.5f},
                                               {"flag", 1.0f},
                                               {"chest", 0.7f},
                                               {"chestGold", 1.0f},
                                               {"click", 0.05f}}};
}  // namespace

AudioClip::AudioClip(SynthKind synth, float volume, std::string name)
    : synth_(synth), volume_(Mathf::Clamp01(volume)), name_(std::move(name)) {}

float AudioClip::length() const { return kSynths[static_cast<size_t>(synth_)].seconds; }

// The match is exact and case-sensitive: "chestGold" is found, "ChestGold" gives nullopt.
std::optional<SynthKind> AudioClip::ParseSynth(std::string_view text) {
  for (size_t i = 0; i < kSynths.size(); ++i)
    if (kSynths[i].name == text) return static_cast<SynthKind>(i);
  return std::nullopt;
}

std::string_view AudioClip::SynthName(SynthKind kind) {
  return kSynths[static_cast<size_t>(kind)].name;
}

namespace {
AudioClipPtr ReadSound(const std::string& name, const nlohmann::json& record) {
  AssetRecord::Object(record, "sound");
  std::string kind = AssetRecord::Text(record, "synth", "");
  auto synth = AudioClip::ParseSynth(kind);
  // The message spells the names out by hand, so a new kind has to be added to it as well as to
  // the enum and the table.
  if (!synth)
    throw AssetRecord::Error("synth: unknown synth '" + kind +
                             "' (shot, explosion, upgrade, flag, chest, chestGold or click)");
  // The constructor clamps the volume, so a record with 1.5 loads as 1 instead of failing.
  return std::make_shared<AudioClip>(*synth, AssetRecord::Number(record, "volume", 1.0f, ""), name);
}
}  // namespace

AudioClipPtr AudioClip::FromRecord(const std::string& name, const nlohmann::json& record,
                                   std::string& error) {
  return AssetRecord::Catch<AudioClip>(error, [&] { return ReadSound(name, record); });
}

const AssetKind& AssetCodec<AudioClipPtr>::Kind() {
  static const AssetKind kind = AssetRecord::MakeKind<AudioClip>(
      "sound", "sounds", &AudioClip::FromRecord, [](const AudioClip& a) { return a.name(); });
  return kind;
}

}  // namespace engine
