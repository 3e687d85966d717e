// Component lookups by class: exact classes, base classes and an interface that is a second
// base (its part sits at an offset inside the component), asked again and again on objects
// holding the classes in different orders, so remembered answers are checked too.
#include <gtest/gtest.h>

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
