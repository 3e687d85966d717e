// TriggerSpace
//   Prepare, Find, Step   a step's sensing; Step's comparison per trigger (Hold, Compare)
//   FindBySweep           the measuring baseline
//   Gather, Place         the objects' boxes, filters and shapes, read once a step
//   Layout, Bin           the cells by level
//   Candidate, Query      a trigger's neighbours
//   Exact                 the pair filter and the exact shape tests
#include "platform/physics/bullet/TriggerSpace.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

int CellIndex(btScalar at, btScalar origin, btScalar size, int count) {
  btScalar i = std::floor((at - origin) / size);
  if (!(i >= 0)) return 0;  // NaN too
  return i >= static_cast<btScalar>(count - 1) ? count - 1 : static_cast<int>(i);
}
}  // namespace

size_t TriggerSpace::Prepare() {
  Gather(true);
  Bin();
  // Triggers in the order of their cells: neighbours' work reads the same memory. Runs of
  // kChunk triggers go to the workers, each into its own list, joined in run order: the pairs
  // come out in the same order whatever the number of threads.
  triggers_.clear();
  for (uint32_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i].trigger) triggers_.push_back(i);
  per_ = RunOf(triggers_.size());
  return (triggers_.size() + per_ - 1) / per_;
}

size_t TriggerSpace::RunOf(size_t triggers) {
  // A few runs' worth is done here: waking the workers would cost more. A battle's hundred or
  // so triggers, each with dozens of pairs, takes short runs (a worker that wakes late holds
  // up the step less); a crowd of thousands long ones, which hand over less often.
  if (triggers < kSpreadFrom) return std::max<size_t>(triggers, 1);
  return std::clamp(triggers / kRunsWanted, kShortRun, kChunk);
}

void TriggerSpace::Find(std::vector<uint64_t>& out) {
  const size_t runs = Prepare();
  if (found_.size() < runs) found_.resize(runs);
  const size_t per = per_;
  Workers::For(runs, [&](size_t r) {
    Found& mine = found_[r];
    mine.count = 0;
    for (size_t i = r * per, end = std::min(triggers_.size(), i + per); i < end; ++i)
      Query(triggers_[i], mine);
  });
  for (size_t r = 0; r < runs; ++r)
    out.insert(out.end(), found_[r].keys.begin(), found_[r].keys.begin() + found_[r].count);
}

size_t TriggerSpace::Step(std::vector<uint64_t>& ended, std::vector<uint64_t>& began) {
  const size_t runs = Prepare();
  ++step_;
  Hold();
  steps_.swap(lastSteps_);  // the last step's keys stay readable while this one's are found
  if (steps_.size() < runs) steps_.resize(runs);
  const size_t per = per_;
  // Each trigger's keys are compared with its last ones, and kept sorted for the next step, on
  // the worker that found them; only the changes are joined, in run order.
  Workers::For(runs, [&](size_t r) {
    Run& mine = steps_[r];
    mine.count = 0;
    mine.ended.clear();
    mine.began.clear();
    for (size_t i = r * per, end = std::min(triggers_.size(), i + per); i < end; ++i) {
      const size_t first = mine.count;
      Query(triggers_[i], mine);
      uint64_t* now = mine.keys.data() + first;
      const size_t count = mine.count - first;
      Held& h = held_[heldIndex_[i]];
      const uint64_t* before = h.count ? lastSteps_[h.run].keys.data() + h.first : nullptr;
      Compare(before, h.count, now, count, mine, mine.ended, mine.began);
      h.run = static_cast<uint32_t>(r);
      h.first = static_cast<uint32_t>(first);
      h.count = static_cast<uint32_t>(count);
    }
  });
  size_t touching = 0;
  for (size_t r = 0; r < runs; ++r) {
    touching += steps_[r].count;
    ended.insert(ended.end(), steps_[r].ended.begin(), steps_[r].ended.end());
    began.insert(began.end(), steps_[r].began.begin(), steps_[r].began.end());
  }
  // Triggers this step did not see (gone, switched off, not detecting): all their pairs end.
  for (uint32_t k = 0; k < held_.size(); ++k) {
    Held& h = held_[k];
    if (h.id == 0 || h.step == step_) continue;
    const uint64_t* keys = lastSteps_[h.run].keys.data() + h.first;
    ended.insert(ended.end(), keys, keys + h.count);
    heldOf_.erase(h.id);
    h = Held{};
    freeHeld_.push_back(k);
  }
  std::sort(ended.begin(), ended.end());
  std::sort(began.begin(), began.end());
  return touching;
}

void TriggerSpace::Hold() {
  heldIndex_.resize(triggers_.size());
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const uint32_t id = solids_[triggers_[i]].id;
    auto [at, fresh] = heldOf_.try_emplace(id, 0);
    if (fresh) {
      if (freeHeld_.empty()) {
        at->second = static_cast<uint32_t>(held_.size());
        held_.emplace_back();
      } else {
        at->second = freeHeld_.back();
        freeHeld_.pop_back();
      }
      held_[at->second].id = id;  // no pairs held yet
    }
    held_[at->second].step = step_;
    heldIndex_[i] = at->second;
  }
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
  Gather(false);
  if (entries_.empty()) return;
  // Along the ground axis over which the boxes spread farthest: fewer boxes share a stretch.
  btVector3 lo = entries_[0].min, hi = entries_[0].max;
  for (const Entry& e : entries_) lo.setMin(e.min), hi.setMax(e.max);
  const int axis = hi.x() - lo.x() >= hi.z() - lo.z() ? 0 : 2;
  order_.resize(entries_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [&](uint32_t a, uint32_t b) { return entries_[a].min[axis] < entries_[b].min[axis]; });
  Place(order_, false);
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

void TriggerSpace::Gather(bool spread) {
  // Runs of objects gathered apart (on the workers when `spread`), joined in run order.
  const size_t colliders = world_.colliders().size();
  const size_t objects = colliders + world_.bodies().size();
  const size_t runs = spread ? (objects + kGatherRun - 1) / kGatherRun : 1;
  if (gathered_.size() < runs) gathered_.resize(runs);
  auto gather = [&](size_t r) {
    Gathered& mine = gathered_[r];
    mine.entries.clear();
    mine.anyTrigger = false;
    auto add = [&](const btCollisionObject& o) {
      const btBroadphaseProxy* h = o.getBroadphaseHandle();
      if (!h) return;
      Entry e;
      e.filter = Describe(o);
      if (!e.filter.detect) return;  // passes no filter
      e.object = &o;
      e.min = h->m_aabbMin;
      e.max = h->m_aabbMax;
      e.uid = h->m_uniqueId;
      e.level = LevelOf(e.min, e.max);
      mine.anyTrigger = mine.anyTrigger || e.filter.trigger;
      mine.entries.push_back(e);
    };
    const size_t per = runs == 1 ? objects : kGatherRun;
    for (size_t i = r * per, end = std::min(objects, i + per); i < end; ++i) {
      if (i < colliders) {
        if (const ColliderProxy* p = world_.colliders()[i]; p->object_) add(*p->object_);
      } else if (const BodyProxy* b = world_.bodies()[i - colliders]; b->body) {
        add(*b->body);
      }
    }
  };
  if (runs == 1)
    gather(0);
  else
    Workers::For(runs, gather);
  entries_.clear();
  bool anyTrigger = false;
  for (size_t r = 0; r < runs; ++r) {
    anyTrigger = anyTrigger || gathered_[r].anyTrigger;
    entries_.insert(entries_.end(), gathered_[r].entries.begin(), gathered_[r].entries.end());
  }
  if (!anyTrigger) entries_.clear();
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

void TriggerSpace::Place(const std::vector<uint32_t>& order, bool spread) {
  boxes_.resize(order.size());
  solids_.resize(order.size());
  auto place = [&](size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
      const Entry& e = entries_[order[i]];
      Box& b = boxes_[i];
      for (int k = 0; k < 3; ++k) b.min[k] = e.min[k], b.max[k] = e.max[k];
      b.uid = e.uid;
      b.layer = static_cast<uint8_t>(e.filter.layer);
      b.trigger = e.filter.trigger;
      solids_[i] = SolidOf(e);
    }
  };
  const size_t runs = spread ? (order.size() + kGatherRun - 1) / kGatherRun : 1;
  if (runs <= 1)
    place(0, order.size());
  else
    Workers::For(runs, [&](size_t r) {
      place(r * kGatherRun, std::min(order.size(), (r + 1) * kGatherRun));
    });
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
    l.layers |= 1u << e.filter.layer;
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
  order_.resize(entries_.size());
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Level& l = levels_[entries_[i].level];
    order_[l.start[entries_[i].cell]++] = i;
  }
  // Placing moved each cell's start to the next one's: shift back.
  for (Level& l : levels_) {
    if (l.count == 0) continue;
    for (size_t i = l.start.size() - 1; i > 0; --i) l.start[i] = l.start[i - 1];
    l.start[0] = l.start.back() - static_cast<uint32_t>(l.count);
  }
  Place(order_, true);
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
      for (uint32_t i = l.start[row + x0], last = l.start[row + x1 + 1]; i < last; ++i) {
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
