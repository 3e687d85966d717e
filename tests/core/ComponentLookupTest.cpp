// Component lookups by class: exact classes, base classes and an interface that is a second
// base (its part sits at an offset inside the component), asked again and again on objects
// holding the classes in different orders, so remembered answers are checked too.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

namespace {
struct Levelled {
  virtual ~Levelled() = default;
  int level = 7;
};
struct Pad : engine::Behaviour, Levelled {
  int price = 3;
};
struct Sign : engine::Behaviour {};
struct BigSign : Sign {};
// The component's own part sits after its first base: its class is at a negative offset.
struct Ranked : Levelled, engine::Behaviour {};
// Asked for the first time only by the threads below.
struct Banner : engine::Behaviour {};
struct Flag : engine::Behaviour, Levelled {};
}  // namespace

TEST(ComponentLookup, ClassesBasesAndSecondBasesAreFoundWhereverTheyStand) {
  engine::World world;
  auto& a = world.CreateGameObject("a");
  auto& sign = a.AddComponent<Sign>();
  auto& pad = a.AddComponent<Pad>();
  auto& b = world.CreateGameObject("b", &a.transform());
  auto& big = b.AddComponent<BigSign>();
  auto& padB = b.AddComponent<Pad>();
  padB.level = 9;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.GetComponent<Pad>(), &pad);
    Levelled* l = a.GetComponent<Levelled>();
    ASSERT_EQ(l, static_cast<Levelled*>(&pad)) << "the interface part, not the component's start";
    EXPECT_EQ(l->level, 7);
    EXPECT_EQ(b.GetComponent<Levelled>()->level, 9);
    EXPECT_EQ(a.GetComponent<Sign>(), &sign);
    EXPECT_EQ(b.GetComponent<Sign>(), &big) << "a derived class answers for its base";
    EXPECT_EQ(a.GetComponent<BigSign>(), nullptr);
    EXPECT_EQ(a.GetComponents<engine::Behaviour>().size(), 2u);
    EXPECT_EQ(a.GetComponentsInChildren<Levelled>(),
              (std::vector<Levelled*>{&pad, static_cast<Levelled*>(&padB)}));
    EXPECT_EQ(b.GetComponentInParent<Sign>(), &big);
  }
}

TEST(ComponentLookup, AClassWhoseComponentPartIsNotItsFirstBaseIsFound) {
  engine::World world;
  auto& a = world.CreateGameObject("a");
  a.AddComponent<Sign>();
  auto& ranked = a.AddComponent<Ranked>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a.GetComponent<Ranked>(), &ranked);
    EXPECT_EQ(a.GetComponent<Levelled>(), static_cast<Levelled*>(&ranked));
  }
}

// A scene read ahead on a loader thread looks components up while the main thread plays.
TEST(ComponentLookup, ThreadsAskingTheSameNewClassesAtOnceAllGetTheRightAnswer) {
  engine::World world;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 64; ++i) {
    auto& go = world.CreateGameObject("o");
    if (i % 2) go.AddComponent<Banner>();
    go.AddComponent<Flag>().level = i;
    objects.push_back(&go);
  }
  std::vector<int> wrong(8, 0);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < 64; ++i) {
          const engine::GameObject& go = *objects[static_cast<size_t>(i)];
          Levelled* l = go.GetComponent<Levelled>();
          bool banner = go.GetComponent<Banner>() != nullptr;
          if (!l || l->level != i || banner != (i % 2 == 1) || go.GetComponent<Sign>()) ++wrong[t];
        }
      });
  }
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}
