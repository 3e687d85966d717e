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
#include <cstdint>
#include <vector>

#include "platform/physics/bullet/Proxies.h"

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

 private:
  struct Entry {
    btVector3 min, max;  // the library's box of the object
    const btCollisionObject* object = nullptr;
    FilterInfo filter;
    uint32_t layerBit = 0;  // 1 << layer
    uint32_t meets = 0;     // the layers its layer meets
    int uid = 0;            // the library's proxy id: orders a pair of two triggers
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
    std::vector<uint32_t> start;  // per cell, first index in binned_; one past the end last
  };

  void Gather();
  void Bin();
  static void Layout(Level& level, int index);
  void Query(const Entry& trigger, std::vector<uint64_t>& out) const;
  void Test(const Entry& trigger, const Entry& other, std::vector<uint64_t>& out) const;

  /// Triggers a worker takes at a time: enough to outweigh handing them over.
  static constexpr size_t kChunk = 32;
  /// Fewer triggers than this are tested on the calling thread alone.
  static constexpr size_t kSpreadFrom = 4 * kChunk;

  const PhysicsWorld& world_;
  std::vector<Entry> entries_, binned_;
  std::vector<uint32_t> triggers_;            // indices into binned_, in cell order
  std::vector<std::vector<uint64_t>> found_;  // per run of kChunk triggers
  std::vector<Level> levels_;
};

}  // namespace engine::detail
