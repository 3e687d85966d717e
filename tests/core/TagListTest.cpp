// Scenarios for finding objects by tag: the world's lists of tagged objects answer as a walk of
// the scene would, in the same order, through re-parenting, re-ordering, re-tagging, switching
// off, copying and destruction.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace engine;

namespace {
/// The objects tagged `tag` in the order a walk of the scene meets them; with `activeOnly`,
/// inactive objects and everything below them are skipped.
void Walk(const std::vector<Transform*>& level, const std::string& tag, bool activeOnly,
          std::vector<GameObject*>& out) {
  // Depth first: an object comes before its children, and siblings keep their order. The tests
  // compare whole vectors, so this order is part of the expected answer.
  for (Transform* t : level) {
    GameObject& go = t->gameObject();
    // Skips the subtree as well, which loses nothing: objects below an inactive one are inactive
    // in the hierarchy too.
    if (activeOnly && !go.activeInHierarchy()) continue;
    if (go.CompareTag(tag)) out.push_back(&go);
    Walk(t->children(), tag, activeOnly, out);
  }
}

std::vector<GameObject*> Walked(const World& world, const std::string& tag, bool activeOnly) {
  std::vector<GameObject*> out;
  Walk(world.roots(), tag, activeOnly, out);
  return out;
}

// Compares three queries with the walk: Tagged lists inactive objects as well,
// FindGameObjectsWithTag lists active ones, and FindWithTag gives the first active one, or null
// when there is none.
void ExpectLikeAWalk(const World& world, const std::string& what) {
  for (const std::string tag : {"Few", "Many", "Untagged"}) {
    EXPECT_EQ(world.Tagged(tag), Walked(world, tag, false)) << tag << " after " << what;
    auto active = Walked(world, tag, true);
    EXPECT_EQ(world.FindGameObjectsWithTag(tag), active) << tag << " after " << what;
    EXPECT_EQ(world.FindWithTag(tag), active.empty() ? nullptr : active.front())
        << tag << " after " << what;
  }
}

/// A small generator of its own, so the scenario is the same everywhere.
struct Dice {
  uint32_t state = 12345;
  uint32_t operator()(uint32_t n) {
    // Unsigned arithmetic wraps at 32 bits, which gives the generator its modulus and is well
    // defined.
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after short periods, so they are dropped before
    // the remainder is taken. n must not be 0.
    return (state >> 8) % n;
  }
};

// Expects a roll from 0 to 9: two in ten become Few, four Many and four Untagged.
const char* TagFor(uint32_t roll) { return roll < 2 ? "Few" : roll < 6 ? "Many" : "Untagged"; }
}  // namespace

TEST(TagLists, AnswerAsAWalkOfTheSceneThroughEveryKindOfChange) {
  World world;
  Dice dice;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 40; ++i) {
    GameObject& go = world.CreateGameObject("o" + std::to_string(i));
    go.SetTag(TagFor(dice(10)));
    objects.push_back(&go);
  }
  GameObject& holder = world.CreateTemplate("template");
  holder.SetTag("Few");  // templates are never found
  // Rebuilds the list from the scene, so destroyed objects drop out and copies come in with their
  // children. Objects here carry one of these three tags, so the three walks together reach the
  // whole scene. The result is grouped by tag, not in scene order.
  auto refresh = [&] {
    objects.clear();
    for (const std::string tag : {"Few", "Many", "Untagged"})
      for (GameObject* go : Walked(world, tag, false)) objects.push_back(go);
  };
  for (int step = 0; step < 400; ++step) {
    GameObject& a = *objects[dice(uint32_t(objects.size()))];
    GameObject& b = *objects[dice(uint32_t(objects.size()))];
    std::string what;
    switch (dice(8)) {
      case 0:
        what = "a re-parent";
        // Skipped when b already hangs below a, since the new parent link would close a loop.
        if (!b.transform().IsChildOf(a.transform())) a.transform().SetParent(&b.transform());
        break;
      case 1:
        what = "a move to the roots";
        a.transform().SetParent(nullptr);
        break;
      case 2:
        what = "a new sibling index";
        // The index runs from 0 to 5 and may lie beyond the last sibling.
        a.transform().SetSiblingIndex(int(dice(6)));
        break;
      case 3:
        what = "a re-tag";
        a.SetTag(TagFor(dice(10)));
        break;
      case 4:
        what = "a switch";
        a.SetActive(!a.activeSelf());
        break;
      case 5:
        what = "a copy";
        // A copy brings its subtree along, so the size is checked to keep the scene from growing
        // without limit; one copy may still carry it past 80.
        if (objects.size() < 80) world.Instantiate(a, dice(2) ? &b.transform() : nullptr);
        break;
      case 6:
        what = "a destruction";
        if (objects.size() > 20) world.Destroy(a);
        // Destroy takes effect at the end of a frame, so the tick has to come before refresh, or
        // the list would still hold the doomed object.
        world.Tick(1.0f / 60);
        break;
      default:
        what = "a new object";
        world.CreateGameObject("n", dice(2) ? &a.transform() : nullptr).SetTag(TagFor(dice(10)));
        break;
    }
    refresh();
    ExpectLikeAWalk(world, what + " at step " + std::to_string(step));
    // Later steps build on this one, so the run stops at the first mismatch, whose message carries
    // the step number.
    if (HasFailure()) return;
  }
  // Checks the scenario itself: with too few objects tagged Many at the end, the ordering of long
  // lists might not have been exercised.
  EXPECT_GT(world.Tagged("Many").size(), 16u) << "the walk that orders long lists ran";
}

TEST(TagLists, ObjectsReadAwayFromTheFrameAreFoundOnceAdopted) {
  World world;
  GameObject& here = world.CreateGameObject("here");
  here.SetTag("Few");
  // A second world built with the Holding tag, in which objects are made apart from the one that
  // is ticked.
  World holding{World::Holding{}};
  GameObject& away = holding.CreateGameObject("away");
  away.SetTag("Few");
  GameObject& below = holding.CreateGameObject("below", &away.transform());
  below.SetTag("Few");
  {
    World::LoadScope scope(world);
    world.Adopt(holding);
  }
  // The adopted root comes after the root already there, and its child follows it, as in a walk.
  EXPECT_EQ(world.Tagged("Few"), (std::vector<GameObject*>{&here, &away, &below}));
  EXPECT_TRUE(holding.Tagged("Few").empty());
  // Destroying the adopted root takes its child with it, so both must leave the list of the world
  // that adopted them.
  world.Destroy(away);
  world.Tick(1.0f / 60);
  ExpectLikeAWalk(world, "the adopted root destroyed");
  EXPECT_EQ(world.Tagged("Few"), (std::vector<GameObject*>{&here}));
}
