#pragma once
// StateHash: a 64-bit fingerprint of what a run's determinism rests on, cheap enough for every
// frame of a long run. It covers the same data as a state dump, walked directly instead of
// made into JSON (a dump of a 1,000-object scene costs milliseconds; this a small fraction):
// - the frame count, time and time scale;
// - every scene object in scene order (depth first): name, active flag, tag, layer, local
//   position, rotation and scale (the world values follow from these), its child count, and
//   each component's type, enabled flag and reflected fields;
// - the class-wide statics, the stored settings and the random generator's state.
// References hash as the scene-order index of the object they point to (templates after the
// scene), enums and flags by value, floats by their bits, assets by name. Two runs that
// compute the same hash for a frame are, with overwhelming likelihood, in the same state.
// Not a cryptographic hash: it detects divergence, it does not resist forgery.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class World;
struct RecordDesc;

class StateHash {
 public:
  /// The fingerprint of `world` now. Reuses its scratch space, so keep one per run.
  uint64_t Of(World& world);
  /// The same mixing over plain bytes (file contents, checksums).
  static uint64_t OfBytes(std::string_view bytes);

 private:
  friend class StateWalk;
  struct Slot {
    const GameObject* object = nullptr;
    uint32_t index = 0;
  };
  void Index(World& world);
  /// The scene-order index of `go`, or UINT32_MAX when it is no indexed object.
  uint32_t IndexOf(const GameObject* go) const;
  /// Where each field of `record` sits in an owner, measured on `owner` once per record.
  const std::vector<ptrdiff_t>& Offsets(const RecordDesc& record, void* owner);

  std::vector<const GameObject*> order_;  // scene objects in scene order
  std::vector<Slot> table_;               // open addressing: object -> index
  std::unordered_map<const RecordDesc*, std::vector<ptrdiff_t>> offsets_;
};

}  // namespace engine
