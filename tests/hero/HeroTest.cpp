// The hero: where it steps for a knob offset, which way it faces with the pointer held and
// released, regeneration in a base area, death into the fail state, revive and reset.
#include <gtest/gtest.h>

#include "hero/HeroWorld.h"
#include "platform/input/Input.h"

using engine::Vector3;
using herotest::ExpectNear;
using herotest::HeroWorld;

namespace {
// One hundred units of knob travel make one world unit of step, and the knob's y becomes the
// world's z: (30, -40, 0) gives (0.3, 0, -0.4). The offset's y is 0 in each case because the hero
// keeps its own height.
struct StepCase {
  Vector3 knob;    // local position of the joystick knob
  Vector3 offset;  // expected destination minus the hero's position
};
class Step : public HeroWorld, public ::testing::WithParamInterface<StepCase> {};

}  // namespace

TEST_P(Step, TheHeroWalksTowardsTheKnobOffsetAtItsOwnHeight) {
  Build();
  hero->transform().SetPosition({3, 2, 5});
  Frames(1);
  joystick->handle->SetLocalPosition(GetParam().knob);
  hero->Update();  // steer once from the knob as it stands (the stick would rest it)
  // The destination is an optional that stays empty until the hero calls the movement, so it is
  // asserted before it is dereferenced.
  ASSERT_TRUE(movement->destination);
  ExpectNear(*movement->destination - Vector3{3, 2, 5}, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Hero, Step,
                         ::testing::Values(StepCase{{100, 0, 0}, {1, 0, 0}},
                                           StepCase{{30, -40, 0}, {0.3f, 0, -0.4f}},
                                           StepCase{{0, 0, 0}, {0, 0, 0}},
                                           StepCase{{-60, 80, 0}, {-0.6f, 0, 0.8f}}));

TEST_F(HeroWorld, ADragSendsTheHeroOneStepAlongTheScreenDirection) {
  Build();
  hero->transform().SetPosition({3, 2, 5});
  Frames(1);
  world.input().PointerDown({540, 600});
  Frames(1);
  world.input().PointerMove({540 + 30, 600 - 40});
  Frames(1);
  ASSERT_TRUE(movement->destination);
  // The drag of (30, -40) adds (0.3, 0, -0.4) to (3, 2, 5). The spy records this without walking
  // there, so the hero is still at its start when the pointer is released, and the last check can
  // expect exactly that point.
  ExpectNear(*movement->destination, {3.3f, 2, 4.6f});
  world.input().PointerUp();
  Frames(1);
  ExpectNear(*movement->destination, {3, 2, 5});  // knob at rest: the hero stands
}

// The enemy stands along +z while the drag points along +x, so the two possible looks cannot be
// confused. The frame after AddTarget lets the hero take the target before any input arrives.
// Bringing the knob back to the centre without releasing it must not count as a release: the look
// changes to the target after PointerUp.
TEST_F(HeroWorld, FacesItsWalkingDirectionWhileHeldAndItsTargetOnceReleased) {
  Build();
  auto& enemyGo = world.CreateGameObject("Enemy");
  enemyGo.transform().SetPosition({0, 0, 8});
  auto& enemy = enemyGo.AddComponent<Target>();
  enemy.isEnemy = true;
  hero->AddTarget(&enemy);
  Frames(1);
  ASSERT_TRUE(hero->haveTarget);
  world.input().PointerDown({540, 600});
  Frames(1);
  world.input().PointerMove({640, 600});
  Frames(1);
  EXPECT_EQ(movement->LookingStatus, AgentMovement::Looking::Pos);
  ExpectNear(movement->lookPos, {1, 0, 0});
  world.input().PointerMove({540, 600});  // held with the knob back at the centre
  Frames(1);
  EXPECT_EQ(movement->LookingStatus, AgentMovement::Looking::Pos) << "a zero offset keeps the look";
  ExpectNear(movement->lookPos, {1, 0, 0});
  world.input().PointerUp();
  Frames(1);
  EXPECT_EQ(movement->LookingStatus, AgentMovement::Looking::Target);
  EXPECT_EQ(movement->lookTarget.get(), &enemy.transform());
}

TEST_F(HeroWorld, WithNoTargetTheHeroFacesWhereItWalksEvenAfterRelease) {
  Build();
  Frames(1);
  joystick->handle->SetLocalPosition({0, 100, 0});
  hero->Update();  // the stick would rest the knob in its own step: steer once by hand
  EXPECT_EQ(movement->LookingStatus, AgentMovement::Looking::Pos);
  ExpectNear(movement->lookPos, {0, 0, 1});
}

namespace {
// The amount taken is a third rounded down, so the player keeps the remainder: 100 loses 33 and
// leaves 67, 3 loses 1 and leaves 2, while 2 loses nothing.
struct PenaltyCase {
  int money;
  int left;
};
class Penalty : public HeroWorld, public ::testing::WithParamInterface<PenaltyCase> {};
}  // namespace

TEST_P(Penalty, ResetTakesAThirdOfTheMoneyAndRaisesResetEvent) {
  Build();
  Frames(2);  // the wallet has loaded
  money->AddMoney(GetParam().money);
  // Health is lowered first so that the refill to maxHp can be seen.
  hero->Health = 1;
  int resets = 0;
  hero->ResetEvent.AddListener([&] { ++resets; });
  hero->ResetPlayer();
  EXPECT_EQ(money->Money, GetParam().left);
  // The stored amount is checked as well as the one in the wallet, so the penalty has to be saved
  // within ResetPlayer.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Moneys"), GetParam().left);
  EXPECT_EQ(hero->Health, hero->maxHp);
  EXPECT_EQ(resets, 1);
}

INSTANTIATE_TEST_SUITE_P(Hero, Penalty,
                         ::testing::Values(PenaltyCase{100, 67}, PenaltyCase{2, 2},
                                           PenaltyCase{3, 2}, PenaltyCase{0, 0},
                                           PenaltyCase{99, 66}));

TEST_F(HeroWorld, StartsWithTheHealthOfItsStoredLevel) {
  // The stored level is an index into the fixture's table: level 2 is the third row, with 150
  // health. It is set before Build so that it is there when the components first read it.
  engine::PlayerPrefs::SetInt("HP", 2);
  Build();
  Frames(1);
  EXPECT_EQ(hero->maxHp, 150);
  EXPECT_EQ(hero->Health, 150);
}

// A frame is 0.02 s and the period 0.5 s. The first point comes in the frame after the flag is
// set, 20 more frames (0.4 s) add none, and 10 more (0.6 s in all) pass the period and give 12.
// The remaining 8 points need about 4 s, so 6 s is ample.
TEST_F(HeroWorld, RegainsAPointAtOnceThenOneEveryPeriodAndStopsTheEffectWhenFull) {
  Build();
  Frames(1);
  hero->maxHp = 20;
  hero->Health = 10;
  std::vector<int> announced;
  hero->changeHealth.AddListener([&](int h, int) { announced.push_back(h); });
  hero->healthRegen = true;
  Frames(1);
  EXPECT_EQ(hero->Health, 11);
  EXPECT_TRUE(regen->currentState);
  EXPECT_TRUE(regen->_part->isPlaying());
  EXPECT_EQ(regen->transform().parent(), &hero->transform());
  EXPECT_NEAR(regen->transform().localPosition().y, 1.8f, 1e-5f);
  Frames(20);  // 0.4 s
  EXPECT_EQ(hero->Health, 11);
  Frames(10);  // 0.6 s
  EXPECT_EQ(hero->Health, 12);
  Seconds(6);
  EXPECT_EQ(hero->Health, 20);
  EXPECT_FALSE(regen->currentState);
  EXPECT_FALSE(regen->_part->isPlaying());
  EXPECT_EQ(announced.front(), 11);
  EXPECT_EQ(announced.back(), 20);
  // One announcement for each value from 11 to 20 makes ten; the seconds left over after full
  // health add none.
  EXPECT_EQ(announced.size(), 10u);
}

TEST_F(HeroWorld, TheRegenerationClockRunsOnlyWhileInTheBaseArea) {
  Build();
  Frames(1);
  hero->maxHp = 20;
  hero->Health = 10;
  hero->healthRegen = true;
  Frames(1);  // 11, next point in 0.5 s
  hero->healthRegen = false;
  // Two seconds inside the area would have brought about four more points. Neither the health nor
  // the remaining time moves while the flag is off.
  Seconds(2);
  EXPECT_EQ(hero->Health, 11);
  EXPECT_NEAR(hero->HRTimer, 0.5f, 1e-4f) << "the timer waits outside";
}

TEST_F(HeroWorld, DeathOpensTheFailWindowAndAttackersDropTheHero) {
  Build();
  auto& enemyGo = world.CreateGameObject("Enemy");
  auto& enemy = enemyGo.AddComponent<Target>();
  enemy.isEnemy = true;
  enemy.AddTarget(hero);
  Frames(1);
  // One hit of the full maxHp kills the hero. The frozen time scale, the open window and the
  // attacker's emptied target list are all checked before the next frame, so they have to happen
  // inside this call.
  hero->TakeDamageIn(&enemy, hero->maxHp);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(menu->failWindow->activeSelf());
  EXPECT_TRUE(enemy.targets.empty());
  Frames(1);
  EXPECT_FALSE(hero->gameObject().destroyPending());
  // Unlike a destroyed unit, the hero stays in the world and is not marked dead, so the same
  // object can be revived by HealthUp below. The time scale is still 0 here; the base fixture's
  // TearDown sets it back to 1.
  EXPECT_FALSE(hero->isDie);
  std::vector<int> announced;
  hero->changeHealth.AddListener([&](int h, int m) { announced = {h, m}; });
  hero->HealthUp();  // revive
  EXPECT_EQ(hero->Health, hero->maxHp);
  EXPECT_EQ(announced, (std::vector<int>{hero->maxHp, hero->maxHp}));
}
