#include "platform/physics/bullet/TriggerSpace.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Workers.h"
#include "platform/physics/bullet/PhysicsWorld.h"
#include "platform/physics/bullet/TriggerDispatcher.h"

namespace engine::detail {

namespace {
constexpr btScalar kBaseCell = 2;  // edge of the cells of the smallest entries
constexpr int kLevels = 16;        // sizes up to kBaseCell << 15; larger ones share the last

int LevelOf(const btVector3& min, const btVector3& max) {
  btScalar extent = std::max(max.x() - min.x(), max.z() - min.z());
  int level = 0;
  for (btScalar size = kBaseCell; size < extent && level < kLevels - 1; size *= 2) ++level;
  return level;
}

btVector3 Centre(const btVector3& min, const btVector3& max) { return (min + max) * 0.5f; }

// The library's box test: touching boxes meet.
bool Meet(const btVector3& amin, const btVector3& amax, const btVector3& bmin,
          const btVector3& bmax) {
  return amin.x() <= bmax.x() && amax.x() >= bmin.x() && amin.y() <= bmax.y() &&
         amax.y() >= bmin.y() && amin.z() <= bmax.z() && amax.z() >= bmin.z();
}

int CellIndex(btScalar at, btScalar origin, btScalar size, int count) {
  btScalar i = std::floor((at - origin) / size);
  if (!(i >= 0)) return 0;  // NaN too
  return i >= static_cast<btScalar>(count - 1) ? count - 1 : static_cast<int>(i);
}
}  // namespace

void TriggerSpace::Find(std::vector<uint64_t>& out) {
  Gather();
  Bin();
  // Triggers in the order of their cells: neighbours' work reads the same memory. Runs of
  // kChunk triggers go to the workers, each into its own list, joined in run order: the pairs
  // come out in the same order whatever the number of threads.
  triggers_.clear();
  for (uint32_t i = 0; i < binned_.size(); ++i)
    if (binned_[i].filter.trigger) triggers_.push_back(i);
  // A few runs' worth is done here: waking the workers would cost more.
  const size_t runs = triggers_.size() < kSpreadFrom ? 1 : (triggers_.size() + kChunk - 1) / kChunk;
  if (found_.size() < runs) found_.resize(runs);
  Workers::For(runs, [&](size_t r) {
    std::vector<uint64_t>& mine = found_[r];
    mine.clear();
    const size_t per = runs == 1 ? triggers_.size() : kChunk;
    for (size_t i = r * per, end = std::min(triggers_.size(), i + per); i < end; ++i)
      Query(binned_[triggers_[i]], mine);
  });
  for (size_t r = 0; r < runs; ++r) out.insert(out.end(), found_[r].begin(), found_[r].end());
}

void TriggerSpace::FindBySweep(std::vector<uint64_t>& out) {
  Gather();
  if (entries_.empty()) return;
  // Along the ground axis over which the boxes spread farthest: fewer boxes share a stretch.
  btVector3 lo = entries_[0].min, hi = entries_[0].max;
  for (const Entry& e : entries_) lo.setMin(e.min), hi.setMax(e.max);
  const int axis = hi.x() - lo.x() >= hi.z() - lo.z() ? 0 : 2;
  std::sort(entries_.begin(), entries_.end(),
            [axis](const Entry& a, const Entry& b) { return a.min[axis] < b.min[axis]; });
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    for (size_t j = i + 1; j < entries_.size() && entries_[j].min[axis] <= a.max[axis]; ++j) {
      const Entry& b = entries_[j];
      if (a.filter.trigger) Test(a, b, out);
      if (b.filter.trigger) Test(b, a, out);
    }
  }
}

void TriggerSpace::Gather() {
  entries_.clear();
  bool anyTrigger = false;
  auto add = [&](const btCollisionObject& o) {
    const btBroadphaseProxy* h = o.getBroadphaseHandle();
    if (!h) return;
    Entry e;
    e.filter = Describe(o);
    if (!e.filter.detect) return;  // passes no filter
    e.object = &o;
    e.min = h->m_aabbMin;
    e.max = h->m_aabbMax;
    e.layerBit = 1u << e.filter.layer;
    e.meets = world_.LayersMet(e.filter.layer);
    e.uid = h->m_uniqueId;
    e.level = LevelOf(e.min, e.max);
    anyTrigger = anyTrigger || e.filter.trigger;
    entries_.push_back(e);
  };
  for (const ColliderProxy* p : world_.colliders())
    if (p->object_) add(*p->object_);
  for (const BodyProxy* b : world_.bodies())
    if (b->body) add(*b->body);
  if (!anyTrigger) entries_.clear();
}

void TriggerSpace::Layout(Level& level, int index) {
  // Cells of about the entries' size, fewer when the entries are spread thin.
  level.size = std::ldexp(kBaseCell, index);
  level.x0 = level.loX;
  level.z0 = level.loZ;
  const double cap = 2.0 * static_cast<double>(level.count) + 64;
  for (;;) {
    double nx = std::floor((level.hiX - level.loX) / level.size) + 1;
    double nz = std::floor((level.hiZ - level.loZ) / level.size) + 1;
    if (!std::isfinite(nx * nz)) nx = nz = 1;  // boxes at infinity or NaN: one cell
    if (nx * nz <= cap) {
      level.nx = static_cast<int>(nx);
      level.nz = static_cast<int>(nz);
      return;
    }
    level.size *= 2;
  }
}

void TriggerSpace::Bin() {
  levels_.resize(kLevels);
  for (Level& l : levels_) l.count = 0, l.layers = 0, l.reach = 0;
  for (const Entry& e : entries_) {
    Level& l = levels_[e.level];
    btVector3 c = Centre(e.min, e.max), half = (e.max - e.min) * 0.5f;
    if (l.count == 0) {
      l.loX = l.hiX = c.x();
      l.loZ = l.hiZ = c.z();
    }
    ++l.count;
    l.layers |= e.layerBit;
    l.reach = std::max({l.reach, half.x(), half.z()});
    l.loX = std::min(l.loX, c.x()), l.hiX = std::max(l.hiX, c.x());
    l.loZ = std::min(l.loZ, c.z()), l.hiZ = std::max(l.hiZ, c.z());
  }
  uint32_t offset = 0;
  for (int i = 0; i < kLevels; ++i) {
    Level& l = levels_[i];
    if (l.count == 0) continue;
    Layout(l, i);
    l.start.assign(static_cast<size_t>(l.nx) * l.nz + 1, 0);
    l.start[0] = offset;
    offset += static_cast<uint32_t>(l.count);
  }
  // Counting sort by (level, cell), stable: one pass counts, one places.
  for (Entry& e : entries_) {
    Level& l = levels_[e.level];
    btVector3 c = Centre(e.min, e.max);
    e.cell = static_cast<uint32_t>(CellIndex(c.z(), l.z0, l.size, l.nz) * l.nx +
                                   CellIndex(c.x(), l.x0, l.size, l.nx));
    ++l.start[e.cell + 1];
  }
  for (Level& l : levels_)
    if (l.count)
      for (size_t i = 1; i < l.start.size(); ++i) l.start[i] += l.start[i - 1];
  binned_.resize(entries_.size());
  for (const Entry& e : entries_) {
    Level& l = levels_[e.level];
    binned_[l.start[e.cell]++] = e;
  }
  // Placing moved each cell's start to the next one's: shift back.
  for (Level& l : levels_) {
    if (l.count == 0) continue;
    for (size_t i = l.start.size() - 1; i > 0; --i) l.start[i] = l.start[i - 1];
    l.start[0] = l.start.back() - static_cast<uint32_t>(l.count);
  }
}

void TriggerSpace::Query(const Entry& trigger, std::vector<uint64_t>& out) const {
  for (const Level& l : levels_) {
    if (l.count == 0 || !(trigger.meets & l.layers)) continue;
    // An entry's box lies within `reach` of its centre; the slack covers rounding.
    btScalar pad = l.reach * btScalar(1.001) + btScalar(1e-3);
    btScalar loX = trigger.min.x() - pad, hiX = trigger.max.x() + pad;
    btScalar loZ = trigger.min.z() - pad, hiZ = trigger.max.z() + pad;
    if (hiX < l.x0 || hiZ < l.z0) continue;
    if (loX > l.x0 + l.size * l.nx || loZ > l.z0 + l.size * l.nz) continue;
    int x0 = CellIndex(loX, l.x0, l.size, l.nx), x1 = CellIndex(hiX, l.x0, l.size, l.nx);
    int z0 = CellIndex(loZ, l.z0, l.size, l.nz), z1 = CellIndex(hiZ, l.z0, l.size, l.nz);
    for (int z = z0; z <= z1; ++z) {
      uint32_t row = static_cast<uint32_t>(z * l.nx);
      uint32_t first = l.start[row + x0], last = l.start[row + x1 + 1];
      for (uint32_t i = first; i < last; ++i) Test(trigger, binned_[i], out);
    }
  }
}

void TriggerSpace::Test(const Entry& trigger, const Entry& other,
                        std::vector<uint64_t>& out) const {
  if (!(trigger.meets & other.layerBit) || other.object == trigger.object) return;
  if (!Meet(trigger.min, trigger.max, other.min, other.max)) return;
  // Two triggers: tested once, from the side the library puts first.
  if (other.filter.trigger && other.uid < trigger.uid) return;
  if (!world_.PassesFilter(trigger.filter, other.filter)) return;
  TestTrigger(*trigger.object, *other.object, out);
}

}  // namespace engine::detail
