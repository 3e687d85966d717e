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
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;
struct RecordDesc;
struct TypeDesc;

class StateHash {
 public:
  StateHash();
  ~StateHash();
  StateHash(const StateHash&) = delete;
  StateHash& operator=(const StateHash&) = delete;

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
  /// How the fields of `record` are hashed, made from `owner` on first use (StateHash.cpp).
  struct Plan;
  const Plan& FieldsPlan(const RecordDesc& record, void* owner);
  /// The plan of `c`'s class: its name's hash and reflected fields.
  const Plan& ClassPlan(Component& c);
  const Plan* Cached(const void* key) const;
  /// The hash of the name of the asset at `value`, found once per asset and hash.
  uint64_t AssetName(const TypeDesc& type, const void* value);
  const Plan& Keep(const void* key, std::unique_ptr<Plan> plan);

  std::vector<const GameObject*> order_;  // scene objects in scene order
  std::vector<Slot> table_;               // open addressing: object -> index
  std::unordered_map<const void*, std::unique_ptr<Plan>> plans_;  // by record or class
  struct CacheSlot {
    const void* key = nullptr;
    const Plan* plan = nullptr;
  };
  std::array<CacheSlot, 1024> cache_{};  // the plans in use, found without hashing a map
  struct AssetSlot {
    const void* asset = nullptr;
    uint64_t nameHash = 0;
  };
  std::vector<AssetSlot> assets_;  // this hash's assets by address (open addressing)
  size_t assetCount_ = 0;
};

}  // namespace engine
