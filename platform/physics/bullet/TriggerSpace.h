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
#include <array>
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
  /// overlap now. The whole step is one hand-off to engine::Workers (passes with barriers
  /// between); nothing else may change what the next Step compares with (Find and
  /// FindBySweep keep out of it). Reads only the world's collider and body records and their
  /// library objects (boxes, poses, shapes, filters) and the layer matrix; writes only this
  /// space and the two lists. So the world must not change while it runs.
  size_t Step(std::vector<uint64_t>& ended, std::vector<uint64_t>& began);

  /// Fewer objects than this are sensed on the calling thread alone: a hand-off costs more. A
  /// game's battle (up to about 1,000 objects) stays there; on a busy machine, waking the
  /// workers once a step cost its frames more than the whole step takes alone.
  static constexpr size_t kSpreadFrom = 2048;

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
    uint32_t cell = 0;   // in start_, over all levels
    uint32_t block = 0;  // in blocks_
  };
  static constexpr int kLevels = 16;  // entry sizes kBaseCell << 0 .. 15; larger share the last
  /// What the entries of one level in one slice span: the level's layout is made from these.
  struct Extent {
    btScalar loX = 0, hiX = 0, loZ = 0, hiZ = 0;  // of the centres
    btScalar reach = 0;                           // the largest half extent (x or z)
    uint32_t layers = 0;                          // union of the entries' layer bits
    uint32_t count = 0;
  };
  /// Entries of about one size, binned by the cell of their box's centre.
  struct Level : Extent {
    btScalar size = 0;  // cell edge
    btScalar x0 = 0, z0 = 0;
    int nx = 0, nz = 0;
    uint32_t base = 0;   // its first cell in start_
    uint32_t block = 0;  // its first block in blocks_
    int shift = 0;       // a block holds 1 << shift cells
  };
  /// Cells of one level binned together: about the same number of entries in each block.
  struct Block {
    uint32_t first = 0, end = 0;  // its cells
    uint32_t at = 0, count = 0;   // its entries' boxes
  };
  /// An entry on its way to its block's sort.
  struct Binned {
    uint32_t entry = 0, cell = 0;
  };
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
  /// The ended and began keys are joined by ranges of their smaller collider id (buckets),
  /// each bucket sorted apart. Bounds: a sorted list's first index in each bucket, its size last.
  static constexpr size_t kBuckets = 16;
  using Bounds = std::array<uint32_t, kBuckets + 1>;
  /// A trigger without a held record: one is made for it after the step's passes.
  struct Fresh {
    uint32_t id = 0, first = 0, count = 0;
  };
  /// Pairs and changes found by a run of triggers in Step, the changes sorted.
  struct Run : Found, Changes {
    std::vector<uint64_t> ended, began;
    Bounds endedAt{}, beganAt{};
    std::vector<Fresh> fresh;
  };
  /// A trigger's pairs of the last Step: its sorted keys there, at steps_[run].keys[first, +count).
  struct Held {
    uint32_t id = 0;  // the trigger's collider id; 0: a free record
    uint32_t run = 0, first = 0, count = 0;
    uint32_t step = 0;  // the Step that last saw the trigger
  };
  static constexpr uint32_t kNoHeld = ~0u;
  /// One slice of each pass: its share of the objects, the cells, the boxes and the held
  /// records. Slices follow the number of objects alone, never the threads.
  /// What a run of entries spans, level by level.
  struct Tally {
    std::array<Extent, kLevels> extents;
    uint32_t levels = 0;  // bits of the levels its entries are on
    uint32_t entries = 0, triggers = 0;
    /// Adds `other`'s entries (min and max: the same in any order).
    void Merge(const Tally& other);
  };
  struct Slice {
    std::vector<Entry> entries;  // its objects' entries, in the world's order
    Tally tally;
    uint32_t first = 0;              // the index of entries[0] among all entries
    std::vector<uint32_t> inBlock;   // its entries in each block, then where the next goes
    std::vector<uint32_t> inCell;    // scratch of the sort of a block
    uint32_t lowId = 0, highId = 0;  // of the triggers it placed (0, 0: none)
    std::vector<uint64_t> gone;      // keys of the held records no trigger claimed, sorted
    Bounds goneAt{};
    std::vector<uint32_t> goneHeld;  // those records
  };
  /// kGroup slices merged apart, so that the layout reads a few tallies, not every slice's.
  static constexpr size_t kGroup = 16;
  struct Group {
    Tally tally;
    uint32_t first = 0;  // the index of its first entry among all entries
  };
  enum class Mode { Find, Step };

  /// The slices of this step, for the world as it is now.
  size_t Slices();
  /// Runs the passes below over the slices in one hand-off (on the calling thread alone for
  /// one slice).
  void Passes(Mode mode);
  // The passes, in order; each reads what the ones before it wrote.
  void Gather(size_t slice);   // the slice's objects to entries, and their extents
  void Merge(size_t group);    // the tallies of a group of slices
  void LayOut(size_t slice);   // slice 0: the levels' layouts, the sizes of everything after
  void Count(size_t slice);    // each entry's cell and block, counted by block
  void Total(size_t slice);    // the entries of each block of the slice's share of blocks
  void Offset(size_t slice);   // where each of those blocks starts, and each slice in it
  void Scatter(size_t slice);  // the entries into their blocks, in entry order
  void Place(size_t slice);    // its blocks' entries by cell; their boxes and solids
  void Sense(size_t slice);    // Find's pairs, or Step's pairs and changes
  void Join(size_t bucket);    // Step's changes of one bucket, sorted

  void Add(const btCollisionObject& o, Slice& slice) const;
  void Put(size_t at, const Entry& e);
  Solid SolidOf(const Entry& e) const;
  static void Layout(Level& level, int index);
  /// The bucket of `key` among `buckets`, by its smaller collider id.
  size_t BucketOf(uint64_t key) const;
  void Bound(const std::vector<uint64_t>& sorted, Bounds& at) const;
  void Query(uint32_t trigger, Found& out) const;
  /// Keys in `now` (in any order, each once) but not in `before` (sorted) to `began`, the
  /// other way to `ended`, each sorted; then sorts `now`.
  static void Compare(const uint64_t* before, size_t nb, uint64_t* now, size_t nn, Changes& scratch,
                      std::vector<uint64_t>& ended, std::vector<uint64_t>& began);
  /// Whether `other` is a candidate of `trigger`: their layers meet, their boxes meet and (two
  /// triggers) the trigger comes first in the library.
  bool Candidate(uint32_t trigger, uint32_t meets, uint32_t other) const;
  /// The pair filter and the exact shape test of `trigger` against each of `others`.
  void Exact(uint32_t trigger, const uint32_t* others, size_t n, Found& out) const;

  /// Objects a slice takes: all of them below kSpreadFrom, else about kSlicesWanted slices of
  /// kShortSlice to kLongSlice (about half of them triggers, in the game and the benches).
  static size_t SliceOf(size_t objects);
  static constexpr size_t kShortSlice = 8;
  static constexpr size_t kLongSlice = 64;
  static constexpr size_t kSlicesWanted = 64;
  /// Blocks wanted: as many as slices, up to this many.
  static constexpr size_t kBlocks = 128;

  const PhysicsWorld& world_;
  // The step being made: its mode, slices, objects, entries, cells and buckets.
  Mode mode_ = Mode::Step;
  size_t slices_ = 1, objects_ = 0, entries_ = 0, cells_ = 0, buckets_ = 1;
  bool active_ = false;  // some entry is a trigger
  std::vector<Slice> slice_;
  std::vector<Group> groups_;
  std::array<Level, kLevels> levels_;
  std::vector<uint32_t> start_;  // per cell, its first box; one past the end last
  std::vector<Block> blocks_;
  std::vector<Binned> binned_;     // the entries by block
  std::vector<uint32_t> sliceAt_;  // per block, per slice: where its entries start in binned_
  std::vector<Entry*> where_;      // each entry by its index
  std::vector<uint32_t> order_;    // entry indices in the order of boxes_
  std::vector<Box> boxes_;
  std::vector<Solid> solids_;
  std::vector<uint32_t> heldAt_;        // per box of a trigger: its held record, or kNoHeld
  std::vector<Found> found_;            // Find's, per slice
  std::vector<Run> steps_, lastSteps_;  // Step's, this step's and the last one's, per slice
  std::vector<std::vector<uint64_t>> endedIn_, beganIn_;  // per bucket, sorted
  std::vector<Held> held_;
  std::vector<uint32_t> freeHeld_;
  std::unordered_map<uint32_t, uint32_t> heldOf_;  // trigger collider id -> held_ index
  uint32_t step_ = 0;
  uint32_t lowId_ = 0, highId_ = ~0u;  // the triggers' ids of the last step: the buckets' range
};

}  // namespace engine::detail
