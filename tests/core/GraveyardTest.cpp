// Scenarios for large removals, whose objects are deleted away from the frame.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/Behaviour.h"
#include "platform/core/Graveyard.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

using engine::GameObject;
using engine::Graveyard;
using engine::Ref;
using engine::World;
using support::kPhysicsStep;

namespace {

std::atomic<int> g_deleted{0};

// Holds references both ways and notes its deletion.
struct Holder : engine::Behaviour {
  Ref<GameObject> other;
  std::vector<Ref<GameObject>> more;
  ~Holder() override { g_deleted.fetch_add(1); }
};

struct Removal {
  size_t count;
  bool unload;  // the whole scene at once rather than Destroy at a frame's end
};

class Burial : public ::testing::TestWithParam<Removal> {};

// Dead objects read as gone at once; what they referred to gets its counts back, and what
// still refers to them lets go of them later without harm.
TEST_P(Burial, DeadReadGoneAtOnceAndEveryCountComesBack) {
  const Removal removal = GetParam();
  g_deleted = 0;
  World world;
  GameObject& survivor = world.CreateGameObject("survivor");
  Holder& watcher = survivor.AddComponent<Holder>();
  std::vector<Ref<GameObject>> dead;
  std::vector<engine::detail::Lifeline*> lives;
  GameObject* previous = nullptr;
  for (size_t i = 0; i < removal.count; ++i) {
    GameObject& go = world.CreateGameObject("unit");
    Holder& h = go.AddComponent<Holder>();
    h.other = survivor;                                                        // into the living
    if (previous) h.more = {Ref<GameObject>(previous), Ref<GameObject>(&go)};  // among the dead
    previous = &go;
    dead.emplace_back(&go);
    lives.push_back(go.lifeline());
  }
  watcher.more = dead;  // from the living into the dead
  world.Tick(kPhysicsStep);

  if (removal.unload) {
    world.UnloadScene();
  } else {
    for (auto& r : dead) world.Destroy(*r);
    world.Tick(kPhysicsStep);
  }
  for (auto& r : dead) {
    EXPECT_FALSE(r);
  }
  if (!removal.unload) {
    EXPECT_TRUE(survivor.alive());
  }

  world.FinishBurials();
  EXPECT_EQ(g_deleted.load(), static_cast<int>(removal.count) + (removal.unload ? 1 : 0));
  if (!removal.unload) {
    // Only its own reference is left: `survivor` here is a plain one.
    EXPECT_EQ(survivor.lifeline()->refs, 1u);
    // Each dead object's: the watcher's reference and the test's.
    for (auto* life : lives) {
      EXPECT_EQ(life->refs, 2u);
    }
    watcher.more.clear();
    world.Tick(kPhysicsStep);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Burial,
                         ::testing::Values(Removal{Graveyard::kThreadFrom - 1, false},
                                           Removal{Graveyard::kThreadFrom * 2, false},
                                           Removal{Graveyard::kThreadFrom * 2, true}));

// Removals in quick succession: each waits for the one before, the frames go on meanwhile.
TEST(Burial, BackToBackRemovalsAllGetDeleted) {
  g_deleted = 0;
  World world;
  for (int wave = 0; wave < 3; ++wave) {
    std::vector<GameObject*> made;
    for (size_t i = 0; i < Graveyard::kThreadFrom; ++i) {
      GameObject& go = world.CreateGameObject("unit");
      go.AddComponent<Holder>();
      made.push_back(&go);
    }
    world.Tick(kPhysicsStep);
    for (GameObject* go : made) world.Destroy(*go);
    world.Tick(kPhysicsStep);
  }
  world.FinishBurials();
  EXPECT_EQ(g_deleted.load(), static_cast<int>(3 * Graveyard::kThreadFrom));
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
