// TriggerSpace
//   Find, Step, Passes    a step's sensing: passes over fixed slices, in one hand-off
//   Gather .. Place       the objects' entries, binned by level and cell into boxes and solids
//   Sense, Join           each trigger's pairs and changes; the changes joined by bucket
//   Compare               a trigger's pairs against its last ones
//   FindBySweep           the measuring baseline
//   SolidOf, Layout       an object's shape data; a level's cells
//   Candidate, Query      a trigger's neighbours
//   Exact                 the pair filter and the exact shape tests
#include "platform/physics/bullet/TriggerSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Workers.h"
#include "platform/physics/bullet/PhysicsWorld.h"
#include "platform/physics/bullet/TriggerDispatcher.h"

namespace engine::detail {

namespace {
constexpr btScalar kBaseCell = 2;  // edge of the cells of the smallest entries

int LevelOf(const btVector3& min, const btVector3& max, int levels) {
  btScalar extent = std::max(max.x() - min.x(), max.z() - min.z());
  int level = 0;
  for (btScalar size = kBaseCell; size < extent && level < levels - 1; size *= 2) ++level;
  return level;
}

btVector3 Centre(const btVector3& min, const btVector3& max) { return (min + max) * 0.5f; }

int CellIndex(btScalar at, btScalar origin, btScalar size, int count) {
  btScalar i = std::floor((at - origin) / size);
  if (!(i >= 0)) return 0;  // NaN too
  return i >= static_cast<btScalar>(count - 1) ? count - 1 : static_cast<int>(i);
}

/// [first, end) of part `i` of `n` items cut into `parts` nearly equal parts.
struct Part {
  size_t first, end;
  Part(size_t i, size_t parts, size_t n) : first(i * n / parts), end((i + 1) * n / parts) {}
};

}  // namespace

size_t TriggerSpace::SliceOf(size_t objects) {
  // Short slices for a few thousand objects (a worker that wakes late holds up the step less),
  // long ones for a crowd of tens of thousands, which hand over less often.
  if (objects < kSpreadFrom) return std::max<size_t>(objects, 1);
  return std::clamp(objects / kSlicesWanted, kShortSlice, kLongSlice);
}

size_t TriggerSpace::Slices() {
  objects_ = world_.colliders().size() + world_.bodies().size();
  const size_t per = SliceOf(objects_);
  slices_ = std::max<size_t>(1, (objects_ + per - 1) / per);
  if (slice_.size() < slices_) slice_.resize(slices_);
  groups_.resize((slices_ + kGroup - 1) / kGroup);
  return slices_;
}

void TriggerSpace::Passes(Mode mode) {
  mode_ = mode;
  // Each captures only `this`: held in the function objects themselves, nothing allocated.
  const Workers::SlotFn passes[] = {
      [this](size_t i, int) { Gather(i); },  [this](size_t g, int) { Merge(g); },
      [this](size_t i, int) { LayOut(i); },  [this](size_t i, int) { Count(i); },
      [this](size_t i, int) { Total(i); },   [this](size_t i, int) { Offset(i); },
      [this](size_t i, int) { Scatter(i); }, [this](size_t i, int) { Place(i); },
      [this](size_t i, int) { Sense(i); },   [this](size_t b, int) { Join(b); }};
  Workers::ForPasses(slices_, std::span(passes, mode == Mode::Step ? 10 : 9));
}

void TriggerSpace::Find(std::vector<uint64_t>& out) {
  const size_t count = Slices();
  if (found_.size() < count) found_.resize(count);
  Passes(Mode::Find);
  for (size_t r = 0; r < count; ++r)
    out.insert(out.end(), found_[r].keys.begin(), found_[r].keys.begin() + found_[r].count);
}

size_t TriggerSpace::Step(std::vector<uint64_t>& ended, std::vector<uint64_t>& began) {
  const size_t count = Slices();
  ++step_;
  steps_.swap(lastSteps_);  // the last step's keys stay readable while this one's are found
  if (steps_.size() < count) steps_.resize(count);
  buckets_ = std::min(count, kBuckets);
  if (endedIn_.size() < buckets_) endedIn_.resize(buckets_), beganIn_.resize(buckets_);
  Passes(Mode::Step);
  size_t touching = 0;
  for (size_t r = 0; r < count; ++r) touching += steps_[r].count;
  for (size_t b = 0; b < buckets_; ++b) {
    ended.insert(ended.end(), endedIn_[b].begin(), endedIn_[b].end());
    began.insert(began.end(), beganIn_[b].begin(), beganIn_[b].end());
  }
  // The records of triggers this step did not see are freed; triggers seen for the first
  // time get one, in slice order.
  for (size_t i = 0; i < count; ++i)
    for (uint32_t k : slice_[i].goneHeld) {
      heldOf_.erase(held_[k].id);
      held_[k] = Held{};
      freeHeld_.push_back(k);
    }
  for (size_t r = 0; r < count; ++r)
    for (const Fresh& f : steps_[r].fresh) {
      uint32_t k = static_cast<uint32_t>(held_.size());
      if (freeHeld_.empty()) {
        held_.emplace_back();
      } else {
        k = freeHeld_.back();
        freeHeld_.pop_back();
      }
      held_[k] = Held{f.id, static_cast<uint32_t>(r), f.first, f.count, step_};
      heldOf_.emplace(f.id, k);
    }
  // The buckets of the next step span the triggers' ids of this one.
  lowId_ = ~0u, highId_ = 0;
  for (size_t i = 0; i < count; ++i)
    if (slice_[i].highId) {
      lowId_ = std::min(lowId_, slice_[i].lowId);
      highId_ = std::max(highId_, slice_[i].highId);
    }
  if (lowId_ > highId_) lowId_ = 0, highId_ = ~0u;
  return touching;
}

void TriggerSpace::Add(const btCollisionObject& o, Slice& slice) const {
  const btBroadphaseProxy* h = o.getBroadphaseHandle();
  if (!h) return;
  Entry e;
  e.filter = Describe(o);
  if (!e.filter.detect) return;  // passes no filter
  e.object = &o;
  e.min = h->m_aabbMin;
  e.max = h->m_aabbMax;
  e.uid = h->m_uniqueId;
  e.level = LevelOf(e.min, e.max, kLevels);
  slice.entries.push_back(e);
  Tally& t = slice.tally;
  ++t.entries;
  t.triggers += e.filter.trigger;
  Extent& x = t.extents[e.level];
  const btVector3 c = Centre(e.min, e.max), half = (e.max - e.min) * 0.5f;
  if (!(t.levels >> e.level & 1u)) {
    t.levels |= 1u << e.level;
    x = Extent{};
    x.loX = x.hiX = c.x();
    x.loZ = x.hiZ = c.z();
  }
  ++x.count;
  x.layers |= 1u << e.filter.layer;
  x.reach = std::max({x.reach, half.x(), half.z()});
  x.loX = std::min(x.loX, c.x()), x.hiX = std::max(x.hiX, c.x());
  x.loZ = std::min(x.loZ, c.z()), x.hiZ = std::max(x.hiZ, c.z());
}

void TriggerSpace::Gather(size_t i) {
  Slice& mine = slice_[i];
  mine.entries.clear();
  mine.tally.levels = mine.tally.entries = mine.tally.triggers = 0;
  const auto& colliders = world_.colliders();
  const auto& bodies = world_.bodies();
  const Part objects(i, slices_, objects_);
  for (size_t k = objects.first; k < objects.end; ++k) {
    if (k < colliders.size()) {
      if (const ColliderProxy* p = colliders[k]; p->object_) Add(*p->object_, mine);
    } else if (const BodyProxy* b = bodies[k - colliders.size()]; b->body) {
      Add(*b->body, mine);
    }
  }
}

void TriggerSpace::Tally::Merge(const Tally& other) {
  entries += other.entries;
  triggers += other.triggers;
  for (uint32_t bits = other.levels; bits; bits &= bits - 1) {
    const int at = __builtin_ctz(bits);
    const Extent& x = other.extents[at];
    Extent& l = extents[at];
    if (!(levels >> at & 1u)) {
      levels |= 1u << at;
      l = x;
      continue;
    }
    l.count += x.count;
    l.layers |= x.layers;
    l.reach = std::max(l.reach, x.reach);
    l.loX = std::min(l.loX, x.loX), l.hiX = std::max(l.hiX, x.hiX);
    l.loZ = std::min(l.loZ, x.loZ), l.hiZ = std::max(l.hiZ, x.hiZ);
  }
}

void TriggerSpace::Merge(size_t g) {
  if (g >= groups_.size()) return;
  Tally& t = groups_[g].tally;
  t.levels = t.entries = t.triggers = 0;
  for (size_t s = g * kGroup, end = std::min(slices_, s + kGroup); s < end; ++s)
    t.Merge(slice_[s].tally);
}

void TriggerSpace::LayOut(size_t i) {
  if (i != 0) return;
  // The groups' tallies merged in group order.
  Tally all;
  for (Group& g : groups_) {
    g.first = all.entries;
    all.Merge(g.tally);
  }
  for (int at = 0; at < kLevels; ++at)
    static_cast<Extent&>(levels_[at]) = all.levels >> at & 1u ? all.extents[at] : Extent{};
  entries_ = all.entries;
  const size_t triggers = all.triggers;
  active_ = triggers > 0;
  cells_ = 0;
  blocks_.clear();
  if (!active_) {
    entries_ = 0;
    start_.assign(1, 0);
    return;
  }
  // Each level's cells in blocks of consecutive cells, as many as its share of the entries.
  const size_t wanted = std::min(slices_, kBlocks);
  for (int at = 0; at < kLevels; ++at) {
    Level& l = levels_[at];
    if (l.count == 0) continue;
    Layout(l, at);
    l.base = static_cast<uint32_t>(cells_);
    const size_t cells = static_cast<size_t>(l.nx) * l.nz;
    cells_ += cells;
    // Blocks of a power of two cells: an entry's block is its cell shifted.
    const size_t share = std::max<size_t>(1, l.count * wanted / entries_);
    const size_t last = cells - 1;
    l.block = static_cast<uint32_t>(blocks_.size());
    l.shift = 0;
    while ((last >> l.shift) + 1 > share) ++l.shift;
    for (size_t first = 0; first < cells; first += size_t{1} << l.shift) {
      const size_t end = std::min(cells, first + (size_t{1} << l.shift));
      blocks_.push_back(
          {l.base + static_cast<uint32_t>(first), l.base + static_cast<uint32_t>(end)});
    }
  }
  start_.resize(cells_ + 1);
  start_[cells_] = static_cast<uint32_t>(entries_);
  binned_.resize(entries_);
  sliceAt_.resize(blocks_.size() * slices_);
  where_.resize(entries_);
  order_.resize(entries_);
  boxes_.resize(entries_);
  solids_.resize(entries_);
  heldAt_.resize(entries_);
}

void TriggerSpace::Count(size_t i) {
  if (!active_) return;
  Slice& mine = slice_[i];
  mine.first = groups_[i / kGroup].first;
  for (size_t s = i / kGroup * kGroup; s < i; ++s) mine.first += slice_[s].tally.entries;
  mine.inBlock.assign(blocks_.size(), 0);
  for (size_t j = 0; j < mine.entries.size(); ++j) {
    Entry& e = mine.entries[j];
    const Level& l = levels_[e.level];
    const btVector3 c = Centre(e.min, e.max);
    const auto cell = static_cast<uint32_t>(CellIndex(c.z(), l.z0, l.size, l.nz) * l.nx +
                                            CellIndex(c.x(), l.x0, l.size, l.nx));
    e.cell = l.base + cell;
    e.block = l.block + (cell >> l.shift);
    ++mine.inBlock[e.block];
    where_[mine.first + j] = &e;
  }
}

void TriggerSpace::Total(size_t i) {
  if (!active_) return;
  const Part blocks(i, slices_, blocks_.size());
  for (size_t b = blocks.first; b < blocks.end; ++b) {
    uint32_t count = 0;
    for (size_t s = 0; s < slices_; ++s) count += slice_[s].inBlock[b];
    blocks_[b].count = count;
  }
}

void TriggerSpace::Offset(size_t i) {
  if (!active_) return;
  const Part blocks(i, slices_, blocks_.size());
  uint32_t at = 0;
  for (size_t b = 0; b < blocks.first; ++b) at += blocks_[b].count;
  // Written by block, read by slice: each thread writes lines of its own.
  for (size_t b = blocks.first; b < blocks.end; ++b) {
    blocks_[b].at = at;
    uint32_t* row = sliceAt_.data() + b * slices_;
    for (size_t s = 0; s < slices_; ++s) row[s] = std::exchange(at, at + slice_[s].inBlock[b]);
  }
}

void TriggerSpace::Scatter(size_t i) {
  if (!active_) return;
  Slice& mine = slice_[i];
  for (size_t b = 0; b < blocks_.size(); ++b)
    if (mine.inBlock[b]) mine.inBlock[b] = sliceAt_[b * slices_ + i];
  for (size_t j = 0; j < mine.entries.size(); ++j) {
    const Entry& e = mine.entries[j];
    binned_[mine.inBlock[e.block]++] = {mine.first + static_cast<uint32_t>(j), e.cell};
  }
}

void TriggerSpace::Place(size_t i) {
  Slice& mine = slice_[i];
  mine.lowId = mine.highId = 0;
  if (!active_) return;
  uint32_t low = ~0u, high = 0;
  const Part blocks(i, slices_, blocks_.size());
  for (size_t b = blocks.first; b < blocks.end; ++b) {
    // A counting sort of the block's entries by cell; they come in entry order and keep it.
    const Block& block = blocks_[b];
    std::vector<uint32_t>& in = mine.inCell;
    in.assign(block.end - block.first, 0);
    const Binned* binned = binned_.data() + block.at;
    for (uint32_t k = 0; k < block.count; ++k) ++in[binned[k].cell - block.first];
    uint32_t at = block.at;
    for (uint32_t c = block.first; c < block.end; ++c) {
      start_[c] = at;
      at += std::exchange(in[c - block.first], at);
    }
    for (uint32_t k = 0; k < block.count; ++k)
      order_[in[binned[k].cell - block.first]++] = binned[k].entry;
    // A tight loop: the misses of several objects' reads overlap.
    for (uint32_t box = block.at; box < block.at + block.count; ++box)
      Put(box, *where_[order_[box]]);
    for (uint32_t box = block.at; box < block.at + block.count; ++box) {
      if (!boxes_[box].trigger) continue;
      const uint32_t id = solids_[box].id;
      low = std::min(low, id), high = std::max(high, id);
      if (mode_ != Mode::Step) continue;
      // The trigger's pairs of the last step, claimed: what no trigger claims has ended.
      auto held = heldOf_.find(id);
      heldAt_[box] = held == heldOf_.end() ? kNoHeld : held->second;
      if (held != heldOf_.end()) held_[held->second].step = step_;
    }
  }
  if (high) mine.lowId = low, mine.highId = high;
}

void TriggerSpace::Sense(size_t i) {
  const Part boxes(i, slices_, entries_);
  if (mode_ == Mode::Find) {
    Found& mine = found_[i];
    mine.count = 0;
    for (size_t at = boxes.first; at < boxes.end; ++at)
      if (boxes_[at].trigger) Query(static_cast<uint32_t>(at), mine);
    return;
  }
  // Each trigger's keys are compared with its last ones and kept sorted for the next step, on
  // the thread that found them.
  Run& mine = steps_[i];
  mine.count = 0;
  mine.ended.clear();
  mine.began.clear();
  mine.fresh.clear();
  for (size_t at = boxes.first; at < boxes.end; ++at) {
    if (!boxes_[at].trigger) continue;
    const uint32_t first = static_cast<uint32_t>(mine.count);
    Query(static_cast<uint32_t>(at), mine);
    uint64_t* now = mine.keys.data() + first;
    const uint32_t count = static_cast<uint32_t>(mine.count - first);
    if (heldAt_[at] == kNoHeld) {
      Compare(nullptr, 0, now, count, mine, mine.ended, mine.began);
      mine.fresh.push_back({solids_[at].id, first, count});
      continue;
    }
    Held& h = held_[heldAt_[at]];
    const uint64_t* before = h.count ? lastSteps_[h.run].keys.data() + h.first : nullptr;
    Compare(before, h.count, now, count, mine, mine.ended, mine.began);
    h.run = static_cast<uint32_t>(i);
    h.first = first;
    h.count = count;
  }
  std::sort(mine.ended.begin(), mine.ended.end());
  std::sort(mine.began.begin(), mine.began.end());
  Bound(mine.ended, mine.endedAt);
  Bound(mine.began, mine.beganAt);
  // Held records of triggers this step did not see (gone, switched off, not detecting): all
  // their pairs end.
  Slice& slice = slice_[i];
  slice.gone.clear();
  slice.goneHeld.clear();
  const Part held(i, slices_, held_.size());
  for (size_t k = held.first; k < held.end; ++k) {
    const Held& h = held_[k];
    if (h.id == 0 || h.step == step_) continue;
    const uint64_t* keys = lastSteps_[h.run].keys.data() + h.first;
    slice.gone.insert(slice.gone.end(), keys, keys + h.count);
    slice.goneHeld.push_back(static_cast<uint32_t>(k));
  }
  std::sort(slice.gone.begin(), slice.gone.end());
  Bound(slice.gone, slice.goneAt);
}

size_t TriggerSpace::BucketOf(uint64_t key) const {
  const uint64_t id = key >> 32;
  if (id <= lowId_) return 0;
  const uint64_t span = uint64_t{highId_} - lowId_ + 1;
  return static_cast<size_t>(std::min<uint64_t>((id - lowId_) * buckets_ / span, buckets_ - 1));
}

void TriggerSpace::Bound(const std::vector<uint64_t>& sorted, Bounds& at) const {
  size_t k = 0;
  for (size_t b = 0; b < buckets_; ++b) {
    while (k < sorted.size() && BucketOf(sorted[k]) < b) ++k;
    at[b] = static_cast<uint32_t>(k);
  }
  at[buckets_] = static_cast<uint32_t>(sorted.size());
}

void TriggerSpace::Join(size_t b) {
  if (b >= buckets_) return;
  std::vector<uint64_t>& ended = endedIn_[b];
  std::vector<uint64_t>& began = beganIn_[b];
  ended.clear();
  began.clear();
  auto take = [b](std::vector<uint64_t>& out, const std::vector<uint64_t>& from, const Bounds& at) {
    out.insert(out.end(), from.begin() + at[b], from.begin() + at[b + 1]);
  };
  for (size_t r = 0; r < slices_; ++r) {
    take(ended, steps_[r].ended, steps_[r].endedAt);
    take(ended, slice_[r].gone, slice_[r].goneAt);
    take(began, steps_[r].began, steps_[r].beganAt);
  }
  std::sort(ended.begin(), ended.end());
  std::sort(began.begin(), began.end());
}

namespace {
// For each of keys[0, m): the first index of sorted `a` (n > 0 keys) whose key is not below it.
// Four searches go in step: each halving waits on a load, and four loads wait together.
void LowerBounds(const uint64_t* a, size_t n, const uint64_t* keys, size_t m, uint32_t* at) {
  size_t j = 0;
  for (; j + 4 <= m; j += 4) {
    const uint64_t *b0 = a, *b1 = a, *b2 = a, *b3 = a;
    for (size_t len = n; len > 1;) {
      const size_t half = len / 2;
      b0 += b0[half] < keys[j] ? half : 0;
      b1 += b1[half] < keys[j + 1] ? half : 0;
      b2 += b2[half] < keys[j + 2] ? half : 0;
      b3 += b3[half] < keys[j + 3] ? half : 0;
      len -= half;
    }
    at[j] = static_cast<uint32_t>(b0 - a) + (*b0 < keys[j]);
    at[j + 1] = static_cast<uint32_t>(b1 - a) + (*b1 < keys[j + 1]);
    at[j + 2] = static_cast<uint32_t>(b2 - a) + (*b2 < keys[j + 2]);
    at[j + 3] = static_cast<uint32_t>(b3 - a) + (*b3 < keys[j + 3]);
  }
  for (; j < m; ++j) {
    const uint64_t* b = a;
    for (size_t len = n; len > 1;) {
      const size_t half = len / 2;
      b += b[half] < keys[j] ? half : 0;
      len -= half;
    }
    at[j] = static_cast<uint32_t>(b - a) + (*b < keys[j]);
  }
}
}  // namespace

void TriggerSpace::Compare(const uint64_t* before, size_t nb, uint64_t* now, size_t nn,
                           Changes& scratch, std::vector<uint64_t>& ended,
                           std::vector<uint64_t>& began) {
  // Most pairs last from one step to the next: each key of `now` is looked up in `before`, and
  // only the new ones are sorted, instead of sorting all of `now`.
  std::vector<uint8_t>& kept = scratch.kept;
  std::vector<uint64_t>& fresh = scratch.fresh;
  kept.assign(nb, 0);
  fresh.clear();
  if (nb == 0) {
    fresh.assign(now, now + nn);
  } else {
    std::vector<uint32_t>& at = scratch.at;
    at.resize(nn);
    LowerBounds(before, nb, now, nn, at.data());
    for (size_t j = 0; j < nn; ++j) {
      if (at[j] < nb && before[at[j]] == now[j])
        kept[at[j]] = 1;
      else
        fresh.push_back(now[j]);
    }
  }
  std::sort(fresh.begin(), fresh.end());
  began.insert(began.end(), fresh.begin(), fresh.end());
  // `now` rewritten sorted: the kept keys of `before` merged with the fresh ones.
  size_t i = 0, f = 0, out = 0;
  for (; i < nb; ++i) {
    if (!kept[i]) {
      ended.push_back(before[i]);
      continue;
    }
    while (f < fresh.size() && fresh[f] < before[i]) now[out++] = fresh[f++];
    now[out++] = before[i];
  }
  while (f < fresh.size()) now[out++] = fresh[f++];
}

void TriggerSpace::FindBySweep(std::vector<uint64_t>& out) {
  // The same entries, gathered on this thread as one slice.
  Slices();
  slices_ = 1;
  Gather(0);
  std::vector<Entry>& entries = slice_[0].entries;
  if (entries.empty() || slice_[0].tally.triggers == 0) return;
  // Along the ground axis over which the boxes spread farthest: fewer boxes share a stretch.
  btVector3 lo = entries[0].min, hi = entries[0].max;
  for (const Entry& e : entries) lo.setMin(e.min), hi.setMax(e.max);
  const int axis = hi.x() - lo.x() >= hi.z() - lo.z() ? 0 : 2;
  order_.resize(entries.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [&](uint32_t a, uint32_t b) { return entries[a].min[axis] < entries[b].min[axis]; });
  boxes_.resize(entries.size());
  solids_.resize(entries.size());
  for (size_t i = 0; i < order_.size(); ++i) Put(i, entries[order_[i]]);
  Found found;
  auto test = [&](uint32_t trigger, uint32_t other) {
    if (Candidate(trigger, solids_[trigger].meets, other)) Exact(trigger, &other, 1, found);
  };
  for (uint32_t i = 0; i < boxes_.size(); ++i) {
    const Box& a = boxes_[i];
    for (uint32_t j = i + 1; j < boxes_.size() && boxes_[j].min[axis] <= a.max[axis]; ++j) {
      if (a.trigger) test(i, j);
      if (boxes_[j].trigger) test(j, i);
    }
  }
  out.insert(out.end(), found.keys.begin(), found.keys.begin() + found.count);
}

void TriggerSpace::Put(size_t at, const Entry& e) {
  Box& b = boxes_[at];
  for (int k = 0; k < 3; ++k) b.min[k] = e.min[k], b.max[k] = e.max[k];
  b.uid = e.uid;
  b.layer = static_cast<uint8_t>(e.filter.layer);
  b.trigger = e.filter.trigger;
  solids_[at] = SolidOf(e);
}

TriggerSpace::Solid TriggerSpace::SolidOf(const Entry& e) const {
  Solid s;
  const btCollisionObject& o = *e.object;
  s.where = o.getWorldTransform();
  s.object = &o;
  s.filter = e.filter;
  s.meets = world_.LayersMet(e.filter.layer);
  // One shape with one collider id: tested here; a compound's parts go to TestTrigger.
  const ColliderProxy* single = nullptr;
  if (o.getUserIndex() == kColliderProxy) {
    single = static_cast<const ColliderProxy*>(o.getUserPointer());
  } else {
    auto* b = static_cast<const BodyProxy*>(o.getUserPointer());
    if (!b->compound && !b->parts.empty()) single = b->parts[0];
  }
  if (single) {
    s.core = CoreOf(*o.getCollisionShape());
    s.id = single->id;
  }
  return s;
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

inline bool TriggerSpace::Candidate(uint32_t trigger, uint32_t meets, uint32_t other) const {
  const Box& t = boxes_[trigger];
  const Box& o = boxes_[other];
  // The library's box test (touching boxes meet); bitwise, not short-circuit: no branches.
  bool layer = (meets >> o.layer) & 1u;
  bool meet = (t.min[0] <= o.max[0]) & (t.max[0] >= o.min[0]) & (t.min[1] <= o.max[1]) &
              (t.max[1] >= o.min[1]) & (t.min[2] <= o.max[2]) & (t.max[2] >= o.min[2]);
  bool first = !(o.trigger & (o.uid < t.uid));
  return layer & meet & first & (other != trigger);
}

void TriggerSpace::Query(uint32_t trigger, Found& out) const {
  const Box& t = boxes_[trigger];
  const uint32_t meets = solids_[trigger].meets;
  // Candidates are picked without branches into a block, then tested: about half the entries
  // near a trigger are no candidates, a branch on each would guess wrong half the time.
  constexpr uint32_t kBlock = 256;
  uint32_t block[kBlock];
  uint32_t n = 0;
  for (const Level& l : levels_) {
    if (l.count == 0 || !(meets & l.layers)) continue;
    // An entry's box lies within `reach` of its centre; the slack covers rounding.
    btScalar pad = l.reach * btScalar(1.001) + btScalar(1e-3);
    btScalar loX = t.min[0] - pad, hiX = t.max[0] + pad;
    btScalar loZ = t.min[2] - pad, hiZ = t.max[2] + pad;
    if (hiX < l.x0 || hiZ < l.z0) continue;
    if (loX > l.x0 + l.size * l.nx || loZ > l.z0 + l.size * l.nz) continue;
    int x0 = CellIndex(loX, l.x0, l.size, l.nx), x1 = CellIndex(hiX, l.x0, l.size, l.nx);
    int z0 = CellIndex(loZ, l.z0, l.size, l.nz), z1 = CellIndex(hiZ, l.z0, l.size, l.nz);
    for (int z = z0; z <= z1; ++z) {
      uint32_t row = static_cast<uint32_t>(z * l.nx);
      const uint32_t* start = start_.data() + l.base + row;
      for (uint32_t i = start[x0], last = start[x1 + 1]; i < last; ++i) {
        block[n] = i;
        n += Candidate(trigger, meets, i);
        if (n == kBlock) Exact(trigger, block, std::exchange(n, 0), out);
      }
    }
  }
  Exact(trigger, block, n, out);
}

void TriggerSpace::Exact(uint32_t trigger, const uint32_t* others, size_t n, Found& out) const {
  using Kind = ShapeCore::Kind;
  const Solid& ts = solids_[trigger];
  const bool sphere = ts.core.kind == Kind::Sphere;
  uint64_t* keys = out.Room(n);
  for (size_t k = 0; k < n; ++k) {
    const Solid& os = solids_[others[k]];
    // The pair filter for a trigger (PhysicsWorld::PassesFilter): both detect and their
    // layers meet already; what is left is a body's own triggers and one object's colliders.
    bool passes = (!ts.filter.owner | (ts.filter.owner != os.filter.owner)) &
                  (ts.filter.object != os.filter.object);
    // A sphere against a sphere, box or capsule: its centre's distance to the other's core, as
    // ShapesOverlap tests it (the trigger's sphere first).
    const Solid *core = &os, *centre = &ts;
    if (!sphere || os.core.kind == Kind::None) {
      core = &ts, centre = &os;
      if (os.core.kind != Kind::Sphere || ts.core.kind == Kind::None) core = nullptr;
    }
    if (!core) {
      if (!passes) continue;
      if (os.id) {  // one shape each: no list of parts
        keys[out.count] = PairKey(ts.id, os.id);
        out.count += ShapesOverlap(*ts.object->getCollisionShape(), ts.where,
                                   *os.object->getCollisionShape(), os.where);
        continue;
      }
      out.parts.clear();
      TestTrigger(*ts.object, *os.object, out.parts);
      keys = out.Room(out.parts.size() + n - k);
      for (uint64_t key : out.parts) keys[out.count++] = key;
      continue;
    }
    btScalar d2 = PointToCore(core->core, core->where, centre->where.getOrigin());
    btScalar reach = ts.core.radius + os.core.radius;
    keys[out.count] = PairKey(ts.id, os.id);
    out.count += passes & (d2 < reach * reach);
  }
}

}  // namespace engine::detail
