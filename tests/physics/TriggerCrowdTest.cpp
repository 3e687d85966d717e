// Trigger pairs in a crowd that keeps moving: triggers and colliders from tiny to huge, spread
// over a wide field and a far-off cluster, stacked above each other, some on an ignored layer,
// some the parts of kinematic bodies. After every step each object's overlaps, as told by its
// enters and exits, are exactly the pairs whose shapes overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ContactLog.h"
#include "platform/core/Workers.h"
#include "platform/physics/PhysicsSystem.h"

using namespace phystest;
using engine::Vector3;
using engine::World;

namespace {
constexpr int kHidden = 9, kSeen = 10;  // layers: triggers on kSeen ignore kHidden

struct Thing {
  engine::GameObject* go = nullptr;
  bool trigger = false, box = false;
  float size = 0;  // sphere radius or box half edge
  int layer = 0;
};

Vector3 Place(std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-60, 60), y(-3, 3), z(-40, 80), pick(0, 1);
  Vector3 at(x(rng), y(rng), z(rng));
  if (pick(rng) < 0.1f) at.x += 5000;  // a cluster far away
  if (pick(rng) < 0.1f) at.y += 40;    // above the others, same ground spot
  return at;
}

float Axis(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Distance beyond touching (negative: overlap) between two things' shapes.
float Gap(const Thing& a, const Thing& b) {
  Vector3 pa = a.go->transform().position(), pb = b.go->transform().position();
  if (!a.box && !b.box) return (pa - pb).magnitude() - a.size - b.size;
  if (a.box && b.box) {
    float gap = -1e9f;
    for (int i = 0; i < 3; ++i)
      gap = std::max(gap, std::fabs(Axis(pa, i) - Axis(pb, i)) - a.size - b.size);
    return gap;
  }
  const Thing& box = a.box ? a : b;
  const Thing& ball = a.box ? b : a;
  Vector3 d = ball.go->transform().position() - box.go->transform().position();
  auto out = [&](int i) { return std::max(0.0f, std::fabs(Axis(d, i)) - box.size); };
  return Vector3(out(0), out(1), out(2)).magnitude() - ball.size;
}

struct Crowd {
  World world;
  Log log;
  std::vector<Thing> things;
  std::set<std::string> heard;  // "a|b": a was told it overlaps b

  explicit Crowd(std::mt19937& rng, int count = 300) {
    world.System<engine::PhysicsSystem>().IgnoreLayerCollision(kSeen, kHidden, true);
    const float sizes[] = {0.2f, 0.5f, 1, 3, 12, 60};
    std::uniform_int_distribution<int> size(0, 5), kind(0, 9);
    for (int i = 0; i < count; ++i) {
      Thing t;
      t.trigger = kind(rng) < 4;
      t.box = kind(rng) < 3;
      t.size = sizes[size(rng)];
      t.layer = t.trigger ? kSeen : (kind(rng) < 2 ? kHidden : 0);
      std::string name = (t.trigger ? "T" : "C") + std::to_string(i);
      t.go = t.box ? &Box(world, name, Place(rng), Vector3(2, 2, 2) * t.size, t.trigger, &log)
                   : &Sphere(world, name, Place(rng), t.size, t.trigger, &log);
      t.go->SetLayer(t.layer);
      if (!t.trigger && i % 7 == 0) t.go->AddComponent<engine::Rigidbody>().isKinematic = true;
      things.push_back(t);
    }
  }

  void Listen() {
    for (const std::string& line : Drain(log)) {
      auto first = line.find(' '), second = line.find(' ', first + 1);
      std::string a = line.substr(0, first), what = line.substr(first + 1, second - first - 1);
      std::string key = a + "|" + line.substr(second + 1);
      if (what == "enter") {
        EXPECT_TRUE(heard.insert(key).second) << "entered twice: " << line;
      } else if (what == "exit") {
        EXPECT_EQ(heard.erase(key), 1u) << "left without entering: " << line;
      }
    }
  }

  // Switches `t` off (its pairs go silently) or back on (they begin afresh).
  void Switch(Thing& t, bool on) {
    t.go->SetActive(on);
    if (on) return;
    const std::string name = t.go->name();
    std::erase_if(heard, [&](const std::string& key) {
      return key.compare(0, name.size() + 1, name + "|") == 0 ||
             key.compare(key.size() - name.size() - 1, std::string::npos, "|" + name) == 0;
    });
  }

  // Every pair with a trigger whose shapes clearly overlap is heard by both sides; clearly
  // apart pairs are heard by neither (nor any pair of an object switched off).
  void Check(int step) {
    for (const Thing& a : things)
      for (const Thing& b : things) {
        if (&a == &b || !(a.trigger || b.trigger)) continue;
        if (!a.go->activeSelf() || !b.go->activeSelf()) continue;
        bool ignored =
            (a.layer == kSeen && b.layer == kHidden) || (a.layer == kHidden && b.layer == kSeen);
        float gap = Gap(a, b);
        if (std::fabs(gap) < 1e-3f) continue;  // touching: too close to call
        bool expected = !ignored && gap < 0;
        std::string key = a.go->name() + "|" + b.go->name();
        EXPECT_EQ(heard.count(key) == 1, expected) << key << " at step " << step << ", gap " << gap;
      }
  }
};
}  // namespace

namespace {
void Shuffle(Crowd& crowd, std::mt19937& rng) {
  std::uniform_real_distribution<float> nudge(-1.5f, 1.5f), pick(0, 1);
  for (Thing& t : crowd.things) {
    float p = pick(rng);
    Vector3 at = t.go->transform().position();
    if (p < 0.05f)
      t.go->transform().SetPosition(Place(rng));  // jumps anywhere
    else if (p < 0.6f)
      t.go->transform().SetPosition(at + Vector3(nudge(rng), nudge(rng) * 0.2f, nudge(rng)));
  }
}
}  // namespace

TEST(TriggerCrowd, EveryStepHearsExactlyTheOverlappingShapes) {
  std::mt19937 rng(7);
  Crowd crowd(rng);
  for (int step = 0; step < 30; ++step) {
    Shuffle(crowd, rng);
    Frames(crowd.world, 1);
    crowd.Listen();
    crowd.Check(step);
    if (HasFailure()) return;
  }
}

// A battle's worth of objects, triggers and touching pairs: every thread count hears the same
// enters and exits in the same order, and they are the true overlaps.
TEST(TriggerCrowd, AnyNumberOfThreadsHearsTheSameInTheSameOrder) {
  auto play = [](int threads) {
    engine::Workers::SetThreads(threads);
    std::mt19937 rng(11);
    Crowd crowd(rng, 600);
    Log all;
    for (int step = 0; step < 8; ++step) {
      Shuffle(crowd, rng);
      Frames(crowd.world, 1);
      all.insert(all.end(), crowd.log.begin(), crowd.log.end());
      crowd.Listen();
      crowd.Check(step);
    }
    return all;
  };
  const int before = engine::Workers::Threads();
  Log one = play(1);
  for (int threads : {2, 8}) EXPECT_TRUE(play(threads) == one) << threads << " threads";
  engine::Workers::SetThreads(before);
  EXPECT_GT(one.size(), 500u) << "a busy crowd";
}

// A crowd past the size a battle senses on the calling thread, moving, with triggers switched
// off and on (all of them at once in one step): the step goes to the workers, and every thread
// count hears the same, in the same order.
TEST(TriggerCrowd, ACrowdForTheWorkersHearsTheSameOnAnyNumberOfThreads) {
  auto play = [](int threads) {
    engine::Workers::SetThreads(threads);
    std::mt19937 rng(5);
    Crowd crowd(rng, 2400);
    std::uniform_real_distribution<float> pick(0, 1);
    const uint64_t handoffs = engine::Workers::Counted().handoffs;
    for (int step = 0; step < 6; ++step) {
      Shuffle(crowd, rng);
      for (Thing& t : crowd.things) {
        if (!t.trigger || step == 0) continue;
        const bool on = step == 3   ? false
                        : step == 4 ? true
                                    : (t.go->activeSelf() ? pick(rng) > 0.15f : pick(rng) < 0.5f);
        if (on != t.go->activeSelf()) crowd.Switch(t, on);
      }
      Frames(crowd.world, 1);
    }
    if (threads > 1) {
      EXPECT_GE(engine::Workers::Counted().handoffs - handoffs, 6u) << "a hand-off a step";
    }
    return crowd.log;
  };
  const int before = engine::Workers::Threads();
  Log one = play(1);
  for (int threads : {2, 8}) EXPECT_TRUE(play(threads) == one) << threads << " threads";
  engine::Workers::SetThreads(before);
  EXPECT_GT(one.size(), 2000u) << "a busy crowd";
}

// The trigger sensing's baseline in the benches (one sweep along the field, the same tests)
// finds exactly the pairs the step finds, in the crowd above with its far cluster, stacks,
// ignored layers and sizes from tiny to huge.
TEST(TriggerCrowd, TheSweepBaselineFindsTheSamePairsAsTheStep) {
  std::mt19937 rng(5);
  Crowd crowd(rng, 400);
  auto& physics = crowd.world.System<engine::PhysicsSystem>();
  for (int step = 0; step < 5; ++step) {
    Shuffle(crowd, rng);
    Frames(crowd.world, 1);
    std::vector<uint64_t> found = physics.FindTriggerPairsOnly(false);
    std::vector<uint64_t> swept = physics.FindTriggerPairsOnly(true);
    std::sort(found.begin(), found.end());
    std::sort(swept.begin(), swept.end());
    EXPECT_GT(found.size(), 1000u);
    EXPECT_TRUE(swept == found) << "step " << step;
  }
}

// Triggers switched off and on while the crowd moves, many in one step, and once every trigger
// at once: pairs of a trigger gone end silently, a trigger back (a new collider to the
// sensing) begins its pairs afresh, and no pair of the last step leaks into another trigger's.
// The same for any number of threads.
TEST(TriggerCrowd, TriggersSwitchedOffAndOnKeepEveryOverlapRight) {
  auto play = [](int threads) {
    engine::Workers::SetThreads(threads);
    std::mt19937 rng(13);
    Crowd crowd(rng, 600);
    std::uniform_real_distribution<float> pick(0, 1);
    Log all;
    for (int step = 0; step < 12; ++step) {
      Shuffle(crowd, rng);
      for (Thing& t : crowd.things) {
        if (!t.trigger) continue;
        const bool on = step == 6   ? false  // every trigger off
                        : step == 7 ? true   // and all back
                                    : (t.go->activeSelf() ? pick(rng) > 0.15f : pick(rng) < 0.5f);
        if (on != t.go->activeSelf()) crowd.Switch(t, on);
      }
      Frames(crowd.world, 1);
      all.insert(all.end(), crowd.log.begin(), crowd.log.end());
      crowd.Listen();
      crowd.Check(step);
      if (::testing::Test::HasFailure()) break;
    }
    return all;
  };
  const int before = engine::Workers::Threads();
  Log one = play(1);
  for (int threads : {2, 8}) EXPECT_TRUE(play(threads) == one) << threads << " threads";
  engine::Workers::SetThreads(before);
}
