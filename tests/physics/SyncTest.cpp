// Pushing moved colliders into the library: the triggers' tree takes moves inside its boxes in
// place and stays exactly the tree the library itself would make, and a busy world whose
// colliders move, turn, grow, flip between trigger and solid and change layer, checked over
// the workers, hears exactly the overlapping shapes and answers queries exactly, the same for
// any number of threads, with and without a dynamic body (which makes moves search for pairs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ContactLog.h"
#include "platform/core/Workers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/bullet/QueryTree.h"

using namespace phystest;
using engine::Vector3;
using engine::World;

// Named, apart from the other files of this unity batch.
namespace sync_test {

// ---------------------------------------------------------------- the triggers' tree

namespace {
// Both trees hold the same nodes with the same boxes, in the same places.
void ExpectSameTree(const btDbvtNode* a, const btDbvtNode* b,
                    const std::vector<btBroadphaseProxy*>& pa,
                    const std::vector<btBroadphaseProxy*>& pb, const std::string& where) {
  ASSERT_EQ(a == nullptr, b == nullptr) << where;
  if (!a) return;
  ASSERT_EQ(a->isleaf(), b->isleaf()) << where;
  ASSERT_TRUE(a->volume.Mins() == b->volume.Mins() && a->volume.Maxs() == b->volume.Maxs())
      << where;
  if (a->isleaf()) {
    auto index = [](const std::vector<btBroadphaseProxy*>& all, const void* p) {
      for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == p) return i;
      return all.size();
    };
    EXPECT_EQ(index(pa, a->data), index(pb, b->data)) << where;
    return;
  }
  ExpectSameTree(a->childs[0], b->childs[0], pa, pb, where + "0");
  ExpectSameTree(a->childs[1], b->childs[1], pa, pb, where + "1");
}
}  // namespace

TEST(QueryTree, MovesInPlaceLeaveTheTreeTheLibraryWouldMake) {
  btDbvtBroadphase library;  // as the triggers' world used it: every move through setAabb
  library.m_prediction = 0.5f;
  engine::detail::QueryTree ours(0.5f);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> at(-50, 50), size(0.2f, 8), nudge(-0.3f, 0.3f), pick(0, 1);
  std::vector<btBroadphaseProxy*> pl, po;
  std::vector<btVector3> lo, hi;
  for (int i = 0; i < 300; ++i) {
    btVector3 c(at(rng), at(rng) * 0.1f, at(rng)), h(size(rng), size(rng), size(rng));
    lo.push_back(c - h);
    hi.push_back(c + h);
    pl.push_back(
        library.createProxy(lo[i], hi[i], SPHERE_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
    po.push_back(ours.createProxy(lo[i], hi[i], SPHERE_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
  }
  int inPlace = 0, updated = 0;
  for (int round = 0; round < 40; ++round) {
    for (size_t i = 0; i < pl.size(); ++i) {
      float p = pick(rng);
      btVector3 d(nudge(rng), nudge(rng) * 0.2f, nudge(rng));
      if (p < 0.03f) d = btVector3(at(rng), 0, at(rng));  // a jump
      if (p < 0.5f) {
        lo[i] += d, hi[i] += d;
      } else if (p < 0.55f) {
        hi[i] += btVector3(1, 1, 1) * (pick(rng) < 0.5f ? 0.5f : -0.2f);  // grows or shrinks
        hi[i].setMax(lo[i] + btVector3(0.1f, 0.1f, 0.1f));
      } else {
        continue;
      }
      library.setAabb(pl[i], lo[i], hi[i], nullptr);
      if (ours.RefitInPlace(*po[i], lo[i], hi[i])) {
        ++inPlace;
      } else {
        ours.setAabb(po[i], lo[i], hi[i], nullptr);
        ++updated;
      }
      ASSERT_TRUE(po[i]->m_aabbMin == pl[i]->m_aabbMin && po[i]->m_aabbMax == pl[i]->m_aabbMax);
    }
    ExpectSameTree(library.m_sets[0].m_root, ours.m_sets[0].m_root, pl, po,
                   "round " + std::to_string(round) + " node ");
    if (HasFailure()) return;
  }
  EXPECT_GT(inPlace, 1000) << "moves inside the boxes";
  EXPECT_GT(updated, 1000) << "moves out of them";
  for (size_t i = 0; i < pl.size(); ++i) {
    library.destroyProxy(pl[i], nullptr);
    ours.destroyProxy(po[i], nullptr);
  }
}

namespace {
// Pairs pass only with a dynamic side (group 2), as the bodies' world filters static colliders.
struct DynamicOnly final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return ((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & 2) != 0;
  }
};

// The pairs held, as indices of their proxies, in the cache's order.
std::vector<std::pair<size_t, size_t>> Held(btDbvtBroadphase& tree,
                                            const std::vector<btBroadphaseProxy*>& all) {
  std::vector<std::pair<size_t, size_t>> out;
  auto index = [&](const btBroadphaseProxy* p) {
    return size_t(std::find(all.begin(), all.end(), p) - all.begin());
  };
  btBroadphasePairArray& pairs = tree.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i)
    out.emplace_back(index(pairs[i].m_pProxy0), index(pairs[i].m_pProxy1));
  return out;
}
// The library's tree and ours side by side, with the same boxes in both; the proxies go with it.
struct Twins {
  DynamicOnly filter;
  btDbvtBroadphase library, ours;
  std::vector<btBroadphaseProxy*> pl, po;  // the same box's proxy in each, by index
  std::vector<btVector3> lo, hi;
  Twins() {
    for (btDbvtBroadphase* t : {&library, &ours}) {
      t->m_prediction = 0.5f;
      t->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }
  }
  ~Twins() {
    for (size_t i = 0; i < pl.size(); ++i) {
      library.destroyProxy(pl[i], nullptr);
      ours.destroyProxy(po[i], nullptr);
    }
  }
  Twins(const Twins&) = delete;
  Twins& operator=(const Twins&) = delete;
  void Add(btVector3 c, btVector3 h, int group) {
    lo.push_back(c - h);
    hi.push_back(c + h);
    pl.push_back(library.createProxy(lo.back(), hi.back(), BOX_SHAPE_PROXYTYPE, nullptr, group, -1,
                                     nullptr));
    po.push_back(
        ours.createProxy(lo.back(), hi.back(), BOX_SHAPE_PROXYTYPE, nullptr, group, -1, nullptr));
  }
};
}  // namespace

// Static boxes moving while no dynamic box is there skip the pair search. A dynamic box lands
// far from them and rests; a few jump into it (their own searches find those pairs); it sweeps
// through the rest (its pairs made and cleaned up step by step) and goes. The trees and the
// held pairs, in their order, stay the library's own all along.
TEST(QueryTree, MovesWithoutAPairSearchLeaveTheSamePairsWhenNoneCouldPass) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> at(-20, 20), nudge(-0.4f, 0.4f), pick(0, 1);
  Twins twins;
  btDbvtBroadphase &library = twins.library, &ours = twins.ours;
  std::vector<btBroadphaseProxy*>&pl = twins.pl, &po = twins.po;
  std::vector<btVector3>&lo = twins.lo, &hi = twins.hi;
  auto add = [&](btVector3 c, btVector3 h, int group) { twins.Add(c, h, group); };
  for (int i = 0; i < 400; ++i) add({at(rng), 0, at(rng)}, {1, 1, 1}, 1);
  const size_t statics = pl.size();
  bool dynamicHere = false;
  size_t mostHeld = 0, heldResting = 0;
  for (int step = 0; step < 60; ++step) {
    if (step == 15) {  // a big dynamic box lands away from them
      add({40, 0, 0}, {6, 2, 6}, 2);
      dynamicHere = true;
    }
    if (step == 50) {
      library.destroyProxy(pl.back(), nullptr);
      ours.destroyProxy(po.back(), nullptr);
      pl.pop_back(), po.pop_back(), lo.pop_back(), hi.pop_back();
      dynamicHere = false;
    }
    const bool unpaired =
        !dynamicHere && ours.getOverlappingPairCache()->getNumOverlappingPairs() == 0;
    for (size_t i = 0; i < pl.size(); ++i) {
      btVector3 d(nudge(rng), 0, nudge(rng));
      if (i >= statics) {
        if (step < 25) continue;  // resting
        d = btVector3(-2, 0, 0);
      } else if (step == 20 && i < 5) {
        d = btVector3(36 + 2.0f * static_cast<float>(i), 0, 0) - (lo[i] + hi[i]) * 0.5f;
      } else if (pick(rng) < 0.4f) {
        continue;
      }
      lo[i] += d, hi[i] += d;
      library.setAabb(pl[i], lo[i], hi[i], nullptr);
      if (unpaired && i < statics)
        engine::detail::MoveUnpaired(ours, *po[i], lo[i], hi[i]);
      else
        ours.setAabb(po[i], lo[i], hi[i], nullptr);
    }
    library.calculateOverlappingPairs(nullptr);
    ours.calculateOverlappingPairs(nullptr);
    for (int set = 0; set < 2; ++set)
      ExpectSameTree(library.m_sets[set].m_root, ours.m_sets[set].m_root, pl, po,
                     "step " + std::to_string(step) + " set " + std::to_string(set) + " node ");
    const auto held = Held(library, pl);
    ASSERT_EQ(held, Held(ours, po)) << "step " << step;
    mostHeld = std::max(mostHeld, held.size());
    if (step == 22) heldResting = held.size();
  }
  EXPECT_EQ(heldResting, 5u) << "the boxes that jumped into the resting one";
  EXPECT_GT(mostHeld, 20u) << "the sweeping box met many at once";
}

namespace {
// Both trees hold the same proxies in each stage's list, in the same order, and count the
// same moves.
void ExpectSameStages(const btDbvtBroadphase& a, const btDbvtBroadphase& b,
                      const std::vector<btBroadphaseProxy*>& pa,
                      const std::vector<btBroadphaseProxy*>& pb, const std::string& where) {
  auto listed = [](const btDbvtBroadphase& tree, int stage,
                   const std::vector<btBroadphaseProxy*>& all) {
    std::vector<size_t> out;
    for (const btDbvtProxy* p = tree.m_stageRoots[stage]; p; p = p->links[1]) {
      EXPECT_EQ(p->stage, stage);
      out.push_back(size_t(std::find(all.begin(), all.end(), p) - all.begin()));
    }
    return out;
  };
  EXPECT_EQ(a.m_stageCurrent, b.m_stageCurrent) << where;
  for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage)
    EXPECT_EQ(listed(a, stage, pa), listed(b, stage, pb)) << where << " stage " << stage;
  EXPECT_EQ(a.m_updates_call, b.m_updates_call) << where;
  EXPECT_EQ(a.m_updates_done, b.m_updates_done) << where;
}
}  // namespace

// Static boxes' moves are sorted out before any of the step's tree updates, as the sync does
// over the workers: those inside their tree boxes are taken in place and only restaged, the
// rest go through setAabb, in the same order. Some boxes rest for a while (the fixed set takes
// them, and they come back out), a few jump, a dynamic box sweeps through them. Trees, stage
// lists, counters and held pairs stay the library's own all along.
TEST(QueryTree, MovesInPlaceOfAPairingTreeLeaveItsTreesStagesAndPairs) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> at(-20, 20), nudge(-0.15f, 0.15f), pick(0, 1);
  Twins twins;
  btDbvtBroadphase &library = twins.library, &ours = twins.ours;
  std::vector<btBroadphaseProxy*>&pl = twins.pl, &po = twins.po;
  std::vector<btVector3>&lo = twins.lo, &hi = twins.hi;
  auto add = [&](btVector3 c, btVector3 h, int group) { twins.Add(c, h, group); };
  for (int i = 0; i < 400; ++i) add({at(rng), 0, at(rng)}, {0.5f, 1, 0.5f}, 1);
  const size_t statics = pl.size();
  add({30, 0, 0}, {4, 2, 4}, 2);
  std::vector<char> resting(statics, 0);
  int inPlace = 0, updated = 0;
  for (int step = 0; step < 50; ++step) {
    std::vector<char> moves(pl.size(), 0), stays(pl.size(), 0);
    for (size_t i = 0; i < pl.size(); ++i) {
      btVector3 d(nudge(rng), 0, nudge(rng));
      if (i >= statics) {
        d = btVector3(step < 10 ? 0 : -1.2f, 0, 0);
      } else {
        if (pick(rng) < 0.05f) resting[i] = !resting[i];
        if (resting[i]) continue;
        if (pick(rng) < 0.01f) d = btVector3(at(rng), 0, at(rng)) - (lo[i] + hi[i]) * 0.5f;
      }
      lo[i] += d, hi[i] += d;
      moves[i] = 1;
      if (i < statics) stays[i] = engine::detail::TakeInPlace(*po[i], lo[i], hi[i]);
    }
    for (size_t i = 0; i < pl.size(); ++i) {
      if (!moves[i]) continue;
      library.setAabb(pl[i], lo[i], hi[i], nullptr);
      if (stays[i]) {
        engine::detail::Restage(ours, *po[i]);
        ++inPlace;
      } else {
        ours.setAabb(po[i], lo[i], hi[i], nullptr);
        updated += i < statics;
      }
      ASSERT_TRUE(po[i]->m_aabbMin == pl[i]->m_aabbMin && po[i]->m_aabbMax == pl[i]->m_aabbMax);
    }
    const std::string where = "step " + std::to_string(step);
    ExpectSameStages(library, ours, pl, po, where + " after the moves");
    library.calculateOverlappingPairs(nullptr);
    ours.calculateOverlappingPairs(nullptr);
    ExpectSameStages(library, ours, pl, po, where + " after the pass");
    for (int set = 0; set < 2; ++set)
      ExpectSameTree(library.m_sets[set].m_root, ours.m_sets[set].m_root, pl, po,
                     where + " set " + std::to_string(set) + " node ");
    ASSERT_EQ(Held(library, pl), Held(ours, po)) << where;
    if (HasFailure()) return;
  }
  EXPECT_GT(inPlace, 5000) << "moves inside the boxes";
  EXPECT_GT(updated, 1000) << "moves out of them";
  EXPECT_GT(ours.m_sets[1].m_leaves, 20) << "resting boxes in the fixed set";
}

// ---------------------------------------------------------------- a busy world over the workers

namespace {
constexpr int kHidden = 9, kSeen = 10;  // triggers on kSeen ignore kHidden

struct Thing {
  engine::GameObject* go = nullptr;
  engine::Collider* collider = nullptr;
  bool box = false;
  float size = 0;                        // sphere radius or box half edge, before scale
  engine::GameObject* holder = nullptr;  // the moving root (itself, or a sensor's parent)
  bool body = false;                     // a kinematic body's part
};

float Axis(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Where a thing's shape is this step: its centre and its sphere radius or box half edge.
struct Placed {
  Vector3 at;
  float size = 0;
  bool box = false;
};

Placed Where(const Thing& t) {
  return {t.go->transform().position(), t.size * t.go->transform().lossyScale().x, t.box};
}

// Distance beyond touching (negative: overlap) between a shape and a sphere.
float SphereGap(const Placed& t, Vector3 c, float r) {
  Vector3 d = c - t.at;
  if (!t.box) return d.magnitude() - t.size - r;
  auto out = [&](int i) { return std::max(0.0f, std::fabs(Axis(d, i)) - t.size); };
  return Vector3(out(0), out(1), out(2)).magnitude() - r;
}

float Gap(const Placed& a, const Placed& b) {
  if (!a.box) return SphereGap(b, a.at, a.size);
  if (!b.box) return SphereGap(a, b.at, b.size);
  float gap = -1e9f;
  for (int i = 0; i < 3; ++i)
    gap = std::max(gap, std::fabs(Axis(a.at, i) - Axis(b.at, i)) - a.size - b.size);
  return gap;
}

bool Ignored(const Thing& a, const Thing& b) {
  int la = a.go->layer(), lb = b.go->layer();
  return (la == kSeen && lb == kHidden) || (la == kHidden && lb == kSeen);
}

struct Busy {
  World world;
  Log log;
  std::vector<Thing> things;
  std::map<std::string, size_t> index;  // of things, by name
  std::vector<char> heard;              // [a * things + b]: a was told it overlaps b
  std::mt19937 rng;

  /// `resting`: with a dynamic body far above the rest (pairs possible: solid colliders' moves
  /// search for pairs, through the filter, which reads every collider's records).
  Busy(unsigned seed, int count, bool resting) : rng(seed) {
    world.System<engine::PhysicsSystem>().IgnoreLayerCollision(kSeen, kHidden, true);
    std::uniform_int_distribution<int> kind(0, 9);
    const float sizes[] = {0.3f, 0.6f, 1, 2.5f, 9};
    std::uniform_int_distribution<int> size(0, 4);
    for (int i = 0; i < count; ++i) {
      Thing t;
      t.box = kind(rng) < 3;
      t.size = sizes[size(rng)];
      bool trigger = kind(rng) < 4;
      std::string name = "U" + std::to_string(i);
      t.go = t.box ? &Box(world, name, Place(), Vector3(2, 2, 2) * t.size, trigger, &log)
                   : &Sphere(world, name, Place(), t.size, trigger, &log);
      t.go->SetLayer(trigger ? kSeen : 0);
      t.collider = t.go->GetComponent<engine::Collider>();
      t.holder = t.go;
      if (t.box && !trigger && i % 5 == 0) {
        t.go->AddComponent<engine::Rigidbody>().isKinematic = true;
        t.body = true;
      }
      index[name] = things.size();
      things.push_back(t);
      if (t.box || t.body || kind(rng) < 5) continue;
      // A sensor ahead of a sphere: it moves and turns with its parent.
      Thing s;
      s.size = 1.5f;
      s.go = &Sphere(world, name + "s", {}, s.size, true, &log);
      s.go->transform().SetParent(&t.go->transform(), false);
      s.go->transform().SetLocalPosition({0, 0, 2});
      s.go->SetLayer(kSeen);
      s.collider = s.go->GetComponent<engine::Collider>();
      s.holder = t.go;
      index[name + "s"] = things.size();
      things.push_back(s);
    }
    if (resting)
      Box(world, "resting", {0, 60, 0}, {2, 2, 2}, false)
          .AddComponent<engine::Rigidbody>()
          .useGravity = false;
    heard.assign(things.size() * things.size(), 0);
  }

  Vector3 Place() {
    std::uniform_real_distribution<float> x(-40, 40), y(-2, 2), z(-30, 50);
    return {x(rng), y(rng), z(rng)};
  }

  // Walks, jumps and turns the roots; now and then a collider grows, flips between trigger
  // and solid or changes layer.
  void Shuffle() {
    std::uniform_real_distribution<float> nudge(-0.4f, 0.4f), turn(-40, 40), pick(0, 1);
    for (Thing& t : things) {
      engine::Transform& root = t.holder->transform();
      float p = pick(rng);
      if (t.holder == t.go && p < 0.03f) {
        root.SetPosition(Place());
      } else if (t.holder == t.go && p < 0.5f) {
        root.SetPosition(root.position() + Vector3(nudge(rng), nudge(rng) * 0.2f, nudge(rng)));
      } else if (!t.box && p < 0.6f) {
        root.Rotate(Vector3(0, turn(rng), 0));  // spheres only: boxes stay axis-aligned
      }
      float q = pick(rng);
      if (!t.box && t.holder == t.go && q < 0.01f)
        root.SetLocalScale(Vector3::one() * (root.localScale().x == 1 ? 1.5f : 1.0f));
      else if (!t.body && q < 0.02f)
        t.collider->isTrigger = !t.collider->isTrigger;
      else if (!t.collider->isTrigger && q < 0.03f)
        t.go->SetLayer(t.go->layer() == 0 ? kHidden : 0);
    }
  }

  void Listen() {
    for (const std::string& line : Drain(log)) {
      auto first = line.find(' '), second = line.find(' ', first + 1);
      std::string what = line.substr(first + 1, second - first - 1);
      char& pair = heard[index.at(line.substr(0, first)) * things.size() +
                         index.at(line.substr(second + 1))];
      if (what == "enter") {
        EXPECT_FALSE(pair) << "entered twice: " << line;
        pair = 1;
      } else if (what == "exit") {
        EXPECT_TRUE(pair) << "left without entering: " << line;
        pair = 0;
      }
    }
  }

  std::vector<Placed> Places() const {
    std::vector<Placed> out;
    for (const Thing& t : things) out.push_back(Where(t));
    return out;
  }

  // Every pair with a trigger whose shapes clearly overlap is heard; clearly apart ones not.
  void CheckContacts(int step) {
    const std::vector<Placed> at = Places();
    for (size_t i = 0; i < things.size(); ++i)
      for (size_t j = 0; j < things.size(); ++j) {
        const Thing &a = things[i], &b = things[j];
        if (i == j || !(a.collider->isTrigger || b.collider->isTrigger)) continue;
        float gap = Gap(at[i], at[j]);
        if (std::fabs(gap) < 1e-3f) continue;  // touching: too close to call
        bool expected = !Ignored(a, b) && gap < 0;
        EXPECT_EQ(heard[i * things.size() + j] == 1, expected)
            << a.go->name() << " hearing " << b.go->name() << " at step " << step << ", gap "
            << gap;
      }
  }

  // Overlap queries find exactly the shapes a sphere clearly reaches, triggers among them.
  std::vector<std::string> CheckQueries(int step) {
    std::vector<std::string> found;
    const std::vector<Placed> at = Places();
    std::uniform_real_distribution<float> radius(0.5f, 6);
    for (int q = 0; q < 20; ++q) {
      Vector3 c = Place();
      float r = radius(rng);
      std::set<std::string> got;
      for (engine::Collider* hit : engine::Physics::OverlapSphere(c, r)) {
        got.insert(hit->gameObject().name());
        found.push_back(hit->gameObject().name());
      }
      for (size_t i = 0; i < things.size(); ++i) {
        float gap = SphereGap(at[i], c, r);
        if (std::fabs(gap) < 1e-3f) continue;
        EXPECT_EQ(got.count(things[i].go->name()) == 1, gap < 0)
            << things[i].go->name() << " from a query at step " << step << ", gap " << gap;
      }
    }
    return found;
  }
};

// Every step's contacts and query answers, in the order they came.
Log Play(int threads, bool resting) {
  engine::Workers::SetThreads(threads);
  Busy busy(17, 500, resting);
  Log all;
  for (int step = 0; step < 10; ++step) {
    busy.Shuffle();
    Frames(busy.world, 1);
    all.insert(all.end(), busy.log.begin(), busy.log.end());
    busy.Listen();
    busy.CheckContacts(step);
    for (std::string& name : busy.CheckQueries(step)) all.push_back("query " + name);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(busy.things.size(), 600u) << "enough colliders to spread their checks";
  return all;
}
}  // namespace

TEST(ColliderSync, ABusyWorldOverAnyNumberOfThreadsHearsAndFindsExactlyTheOverlaps) {
  const int before = engine::Workers::Threads();
  for (bool resting : {false, true}) {
    Log one = Play(1, resting);
    for (int threads : {2, 8})
      EXPECT_TRUE(Play(threads, resting) == one)
          << threads << " threads" << (resting ? ", a body resting" : "");
  }
  engine::Workers::SetThreads(before);
}

}  // namespace sync_test
