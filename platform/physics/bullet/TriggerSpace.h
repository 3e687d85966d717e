#pragma once
// TriggerSpace: finds the overlapping pairs with a trigger on either side, outside Bullet's pair
// cache. Triggers join the library's world only for queries and pair with nothing there; every
// step this space bins the boxes of all colliders and bodies by size and place and tests each
// trigger against its neighbours, triggers taken in the order of their cells. The work and the
// memory it touches follow each trigger's neighbourhood, so the cost per pair stays the same as
// the world grows (a pair cache of every pair outgrows the processor's caches).
//
// A pair is reported exactly when the library's broadphase would hold it and the exact shape
// test says the two overlap: the pair filter passes and the boxes the library keeps for the two
// objects meet (an overlap of the shapes implies that of their boxes). A pair of two triggers is
// tested once, the trigger made first in the library on the left, as the library orders pairs.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/bullet/Proxies.h"
#include "platform/physics/bullet/ShapeBuilder.h"

namespace engine::detail {

class PhysicsWorld;

class TriggerSpace {
 public:
  explicit TriggerSpace(const PhysicsWorld& world) : world_(world) {}

  /// Appends the key ((smaller collider id << 32) | larger id) of every trigger pair
  /// overlapping now, one per pair of colliders, in no particular order (but the same for any
  /// number of worker threads). The triggers' tests are spread over engine::Workers.
  void Find(std::vector<uint64_t>& out);
  /// For measuring: the least work that finds the same pairs as Find, on one thread: the same
  /// boxes swept once along the ground axis they spread farthest on (sorted by their low ends),
  /// then the same filters and shape tests.
  void FindBySweep(std::vector<uint64_t>& out);
  /// The step's sensing: the pairs Find finds, each trigger's compared with its pairs of the
  /// last Step. Fills `ended` and `began` with the keys of the pairs that a trigger stopped or
  /// started overlapping, each list sorted; a pair of two triggers that the library now puts
  /// the other way round shows in both (the caller cancels it out). Returns how many pairs
  /// overlap now. The tests and the comparisons are spread over engine::Workers; nothing else
  /// may change what the next Step compares with (Find and FindBySweep keep out of it).
  size_t Step(std::vector<uint64_t>& ended, std::vector<uint64_t>& began);

 private:
  /// What every candidate pair reads: the library's box and the cheapest filters, packed so
  /// that a trigger's scan over its neighbours walks little memory.
  struct Box {
    btScalar min[3], max[3];  // the library's box of the object
    int uid = 0;              // the library's proxy id: orders a pair of two triggers
    uint8_t layer = 0;
    bool trigger = false;
  };
  /// What a pair whose boxes meet reads next: the filter and the exact shape test's data, read
  /// from the library objects once a step instead of once a pair.
  struct Solid {
    btTransform where;  // the object's pose (its one shape's, for a body of one collider)
    ShapeCore core;     // Kind::None: a compound or another shape, left to TestTrigger
    const btCollisionObject* object = nullptr;
    FilterInfo filter;
    uint32_t meets = 0;  // the layers its layer meets
    uint32_t id = 0;     // the collider id of its one shape (0 when core is None)
  };
  /// A gathered object before binning.
  struct Entry {
    btVector3 min, max;
    const btCollisionObject* object = nullptr;
    FilterInfo filter;
    int uid = 0;
    int level = 0;
    uint32_t cell = 0;  // within its level
  };
  /// Entries of about one size, binned by the cell of their box's centre.
  struct Level {
    btScalar size = 0;   // cell edge
    btScalar reach = 0;  // the largest half extent of its entries (x or z)
    btScalar x0 = 0, z0 = 0;
    int nx = 0, nz = 0;
    uint32_t layers = 0;  // union of its entries' layer bits
    size_t count = 0;
    btScalar loX = 0, hiX = 0, loZ = 0, hiZ = 0;  // extent of the centres
    std::vector<uint32_t> start;  // per cell, first index in boxes_; one past the end last
  };

  /// Reads every object's box and filter into entries_ (over the workers when `spread`), in
  /// the order of the world's colliders, then bodies.
  void Gather(bool spread);
  void Bin();
  /// Fills boxes_ and solids_ with entries_ taken in `order` (over the workers when `spread`).
  void Place(const std::vector<uint32_t>& order, bool spread);
  Solid SolidOf(const Entry& e) const;
  static void Layout(Level& level, int index);
  /// Pairs found by a run of triggers: keys[0, count). The keys only grow, so a step
  /// allocates nothing once the runs have room.
  struct Found {
    std::vector<uint64_t> keys;
    size_t count = 0;
    std::vector<uint64_t> parts;  // a compound's overlapping parts, scratch of Exact
    /// Room for `more` keys after count.
    uint64_t* Room(size_t more) {
      if (keys.size() < count + more) keys.resize(std::max(2 * keys.size(), count + more));
      return keys.data();
    }
  };
  /// Compare's scratch: which keys of the last step stay, and the new keys.
  struct Changes {
    std::vector<uint8_t> kept;
    std::vector<uint64_t> fresh;
    std::vector<uint32_t> at;  // where each key of now would stand in the last step's
  };
  /// Pairs and changes found by a run of triggers in Step.
  struct Run : Found, Changes {
    std::vector<uint64_t> ended, began;
  };
  /// A trigger's pairs of the last Step: its sorted keys there, at steps_[run].keys[first, +count).
  struct Held {
    uint32_t id = 0;  // the trigger's collider id; 0: a free record
    uint32_t run = 0, first = 0, count = 0;
    uint32_t step = 0;  // the Step that last saw the trigger
  };
  /// Binned, Find's triggers listed in cell order and the number of runs they make.
  size_t Prepare();
  void Query(uint32_t trigger, Found& out) const;
  /// The held record of each trigger of triggers_ (made for new triggers).
  void Hold();
  /// Keys in `now` (in any order, each once) but not in `before` (sorted) to `began`, the
  /// other way to `ended`, each sorted; then sorts `now`.
  static void Compare(const uint64_t* before, size_t nb, uint64_t* now, size_t nn, Changes& scratch,
                      std::vector<uint64_t>& ended, std::vector<uint64_t>& began);
  /// Whether `other` is a candidate of `trigger`: their layers meet, their boxes meet and (two
  /// triggers) the trigger comes first in the library.
  bool Candidate(uint32_t trigger, uint32_t meets, uint32_t other) const;
  /// The pair filter and the exact shape test of `trigger` against each of `others`.
  void Exact(uint32_t trigger, const uint32_t* others, size_t n, Found& out) const;

  /// Triggers a worker takes at a time (a run), for `triggers` triggers in all: all of them
  /// below kSpreadFrom, else about kRunsWanted runs of kShortRun to kChunk. The size follows
  /// the count alone, never the threads.
  static size_t RunOf(size_t triggers);
  static constexpr size_t kChunk = 32;
  static constexpr size_t kShortRun = 4;
  static constexpr size_t kRunsWanted = 64;
  /// Fewer triggers than this are tested on the calling thread alone.
  static constexpr size_t kSpreadFrom = 128;
  /// Objects a worker gathers or places at a time.
  static constexpr size_t kGatherRun = 512;

  struct Gathered {
    std::vector<Entry> entries;
    bool anyTrigger = false;
  };

  const PhysicsWorld& world_;
  std::vector<Gathered> gathered_;  // per run of kGatherRun objects
  std::vector<Entry> entries_;
  std::vector<uint32_t> order_;  // entries_ indices in the order of boxes_
  std::vector<Box> boxes_;
  std::vector<Solid> solids_;
  std::vector<uint32_t> triggers_;      // indices into boxes_, in cell order
  std::vector<Found> found_;            // Find's, per run of kChunk triggers
  std::vector<Run> steps_, lastSteps_;  // Step's, this step's and the last one's
  std::vector<Held> held_;
  std::vector<uint32_t> freeHeld_;
  std::unordered_map<uint32_t, uint32_t> heldOf_;  // trigger collider id -> held_ index
  std::vector<uint32_t> heldIndex_;                // per trigger of triggers_
  uint32_t step_ = 0;
  size_t per_ = 1;  // triggers a run, set by Prepare
  std::vector<Level> levels_;
};

}  // namespace engine::detail
