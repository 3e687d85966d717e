// Scenarios for copying object templates into the scene.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using engine::World;

namespace {
struct Muzzle : engine::Behaviour {};

struct Gun : engine::Behaviour {
  Ref<Muzzle> muzzle;             // inside the template
  Ref<GameObject> owner;          // outside the template: kept
  Ref<engine::Transform> barrel;  // a transform inside the template
  std::vector<Ref<GameObject>> parts;
  int damage = 1;
  // Counts the calls rather than noting one, so that a second Awake on the same copy would be
  // noticed too.
  int awakes = 0;
  void Awake() override { ++awakes; }
};
}  // namespace

TEST(Instantiate, CopiesANestedTemplateWithItsReferencesPointingIntoTheCopy) {
  World world;
  auto& hero = world.CreateGameObject("Hero");
  auto& tpl = world.CreateTemplate("Gun");
  auto& barrel = world.CreateTemplate("Barrel", &tpl.transform());
  // Off the origin along z, so that the copy's rotation shows in the barrel's world position.
  barrel.transform().SetLocalPosition({0, 0, 1});
  auto& tip = world.CreateTemplate("Tip", &barrel.transform());
  auto& muzzle = tip.AddComponent<Muzzle>();
  auto& gun = tpl.AddComponent<Gun>();
  gun.muzzle = &muzzle;
  gun.owner = &hero;
  gun.barrel = &barrel.transform();
  gun.parts = {&barrel, &tip};
  gun.damage = 7;
  EXPECT_EQ(gun.awakes, 0) << "templates are never awoken";

  // No Tick follows before the checks: the copy is awake, with its references already redirected,
  // when Instantiate returns.
  GameObject& copy =
      world.Instantiate(tpl, Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0), &hero.transform());
  Gun* g = copy.GetComponent<Gun>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->awakes, 1);
  EXPECT_EQ(g->damage, 7);
  EXPECT_EQ(g->owner.get(), &hero);
  // Goes from the copied gun to its barrel and on to the tip, reaching the copied tip by its place
  // in the hierarchy and not through the references under test.
  GameObject* tipCopy = &copy.transform().GetChild(0).GetChild(0).gameObject();
  EXPECT_EQ(g->muzzle.get(), tipCopy->GetComponent<Muzzle>());
  EXPECT_NE(g->muzzle.get(), &muzzle);
  EXPECT_EQ(g->barrel.get(), &copy.transform().GetChild(0));
  ASSERT_EQ(g->parts.size(), 2u);
  // References held in a vector are redirected one by one like single fields, with their order
  // kept.
  EXPECT_EQ(g->parts[1].get(), tipCopy);
  EXPECT_EQ(gun.muzzle.get(), &muzzle) << "the template keeps its own references";

  EXPECT_EQ(copy.transform().parent(), &hero.transform());
  // A yaw of 90 degrees turns the barrel's local (0, 0, 1) into (1, 0, 0), and added to the gun's
  // x of 10 that gives (11, 0, 0). The tolerance absorbs rounding in the rotation.
  Vector3 barrelPos = copy.transform().GetChild(0).position();
  EXPECT_NEAR(barrelPos.x, 11, 1e-4f) << "the barrel sits 1 ahead of the yawed gun";
  EXPECT_NEAR(barrelPos.z, 0, 1e-4f);
  // The copy keeps the template's name unchanged, so a lookup by that name finds it.
  EXPECT_EQ(world.Find("Gun"), &copy) << "only the copy is in the scene";
}

TEST(Instantiate, CopyOfAnInactiveTemplateStaysAsleepUntilSwitchedOn) {
  World world;
  auto& tpl = world.CreateTemplate("Unit");
  // The copy takes over this inactive state, and that is what holds back its Awake during
  // Instantiate.
  tpl.SetActive(false);
  tpl.AddComponent<Gun>();
  GameObject& copy = world.Instantiate(tpl);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.GetComponent<Gun>()->awakes, 0);
  // Switching the object on runs the delayed Awake within the call itself, without waiting for a
  // tick.
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<Gun>()->awakes, 1);
}
