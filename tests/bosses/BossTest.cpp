// Bosses walking to the hero's base, striking what stands in range, ending the run on arrival
// and going back to their start on the hero's reset.
#include "army/Boss.h"
#include "army/WalkBoss.h"
#include "bosses/BossWorld.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace bosstest {
namespace {

// The tests make a boss, put combatants in its range by calling AddTarget themselves, and step
// time to watch it walk, strike and arrive. A boss heads for the base spawn point, stands while
// its target list holds someone, and on arrival sets its block flag and ends the run through the
// fail window. That window sets the time scale to 0, so tests that go on afterwards must set it
// back to 1, as a revive would.
class Bosses : public BossWorld {};

TEST_F(Bosses, ABossWalksTowardsTheBaseSpawnPointUntilSomethingIsInRange) {
  Boss& boss = MakeBoss<Boss>({0, 0, 30}, 2);
  boss.damage = 3;
  Frames(1);
  EXPECT_EQ(boss._target, (Vector3{0, 0, 2}));
  // At speed 2, one second takes it from z 30 to 28.
  Seconds(1);
  EXPECT_NEAR(boss.transform().position().z, 28, 0.1f);

  Target& soldier = Combatant("Soldier", false, {0, 0, 27}, 10);
  Frames(1);
  boss.AddTarget(&soldier);
  Frames(1);
  const float stoodAt = boss.transform().position().z;
  // Strikes land on entering range and then a second apart, so 2.5 s holds three: 10 - 3 * 3
  // leaves 1.
  Seconds(2.5f);
  // Between strikes it is sent on for a single frame (0.04 units at this speed).
  EXPECT_NEAR(boss.transform().position().z, stoodAt, 0.15f) << "it stands while striking";
  EXPECT_EQ(soldier.Health, 1) << "three strikes of 3 in 2.5 s";
  EXPECT_FALSE(boss.hpBar->activeSelf()) << "striking shows no health bar";
}

TEST_F(Bosses, AStrikeThatKillsOneVictimStillHitsTheOthersAndTheBossWalksOnAfterwards) {
  Boss& boss = MakeBoss<Boss>({0, 0, 30}, 2);
  boss.damage = 5;
  auto& animator = boss.gameObject().AddComponent<engine::Animator>();
  Target& weak = Combatant("Weak", false, {0, 0, 29}, 5);
  Target& strong = Combatant("Strong", false, {1, 0, 29}, 20);
  // The first strike destroys this victim, so its fate is read through a Ref, which turns empty,
  // and not through the plain reference.
  engine::Ref<Target> weakRef(&weak);
  Frames(1);
  boss.AddTarget(&weak);
  boss.AddTarget(&strong);
  Frames(1);
  EXPECT_FALSE(weakRef) << "the first victim died of the strike";
  EXPECT_EQ(strong.Health, 15) << "the second victim of the same strike";
  EXPECT_EQ(boss._animator.get(), &animator);
  // The dead victim has left the list; only the strong one remains.
  ASSERT_EQ(boss.targets.size(), 1u);

  boss.RemoveTarget(&strong);
  const float stoodAt = boss.transform().position().z;
  // Two seconds at speed 2 could cover 4 units, so the 1 asked for below leaves room for the
  // strike in progress to end.
  Seconds(2);
  EXPECT_EQ(strong.Health, 15);
  EXPECT_LT(boss.transform().position().z, stoodAt - 1) << "an empty range: it walks on";
}

TEST_F(Bosses, AStrikeThatFellsTheHeroStillHitsTheRestAndStrikesGoOnAfterTheRevive) {
  Boss& boss = MakeBoss<Boss>({0, 0, 30}, 2);
  boss.damage = 20;
  hero->transform().SetPosition({0, 0, 29});
  Target& soldier = Combatant("Soldier", false, {1, 0, 29}, 100);
  Frames(1);
  boss.AddTarget(hero);
  boss.AddTarget(&soldier);
  Frames(1);
  EXPECT_TRUE(menu->failWindow->activeSelf()) << "the hero's death opens the fail window";
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(soldier.Health, 80) << "the same strike still hits the soldier";

  // Long enough for three strikes if they ran on real time.
  Seconds(3);
  EXPECT_EQ(soldier.Health, 80) << "nothing moves while frozen";
  engine::Time::SetTimeScale(1);
  // Just over one strike interval, so exactly one more blow lands: 80 - 20 = 60.
  Seconds(1.1f);
  EXPECT_EQ(soldier.Health, 60) << "strikes go on once play resumes";
}

TEST_F(Bosses, ABossThatReachesTheBaseFreezesTheGameAtOnceAndStaysInert) {
  // The goal is at z 2, so at speed 5 the boss arrives after about 0.4 s, well within the second
  // that follows.
  Boss& boss = MakeBoss<Boss>({0, 0, 4}, 5, 50);
  boss.damage = 1;
  Seconds(1);
  EXPECT_TRUE(boss._blockEnd);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(menu->failWindow->activeSelf());

  engine::Time::SetTimeScale(1);  // the player revives
  Target& soldier = Combatant("Soldier", false, {0, 0, 3}, 10);
  Frames(1);
  boss.AddTarget(&soldier);
  Seconds(2);
  EXPECT_EQ(soldier.Health, 10) << "a boss at its goal never strikes again";
  // Arrival stops its strikes but not the damage it takes: 50 - 7 = 43.
  boss.TakeDamageIn(nullptr, 7);
  EXPECT_EQ(boss.Health, 43) << "but it can still be hurt";
  EXPECT_TRUE(boss.hpBar->activeSelf());
}

TEST_F(Bosses, AWalkBossOpensTheFailWindowOneSecondAfterItsExplosion) {
  WalkBoss& boss = MakeBoss<WalkBoss>({0, 0, 4}, 5);
  boss.boom = &Effect(boss.gameObject(), "Boom");
  boss.boom->Stop();
  // The explosion is stopped and its plays counted first, so earlier plays do not enter the check
  // that it explodes once.
  const int playsBefore = boss.boom->playCount();
  // Arrival comes at about 0.4 s, so the explosion is some 0.2 s old here. The window is due near
  // 1.4 s, and the next second runs past that.
  Seconds(0.6f);
  ASSERT_TRUE(boss._block);
  EXPECT_TRUE(boss.boom->isPlaying());
  EXPECT_FALSE(menu->failWindow->activeSelf()) << "the explosion comes first";
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Seconds(1);
  EXPECT_TRUE(menu->failWindow->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(boss.boom->playCount(), playsBefore + 1) << "it explodes once";
}

TEST_F(Bosses, TheHerosResetPutsTheBossBackAtItsStartWithFullHealth) {
  Boss& boss = MakeBoss<Boss>({0, 0, 30}, 2, 40);
  std::vector<std::pair<int, int>> health;
  // Hears two changes: the hit, down to 25 of 40, and the reset, back to 40 of 40.
  boss.changeHealth.AddListener([&](int h, int m) { health.emplace_back(h, m); });
  Seconds(2);
  boss.TakeDamageIn(nullptr, 15);
  // The boss must have left its start, or the check after the reset would prove nothing.
  ASSERT_LT(boss.transform().position().z, 27);
  hero->ResetPlayer();
  EXPECT_EQ(boss.transform().position(), (Vector3{0, 0, 30}));
  EXPECT_EQ(boss.Health, 40);
  ASSERT_EQ(health.size(), 2u);
  EXPECT_EQ(health.back(), std::make_pair(40, 40));
}

TEST_F(Bosses, KilledBossesAreRemovedAtOnce) {
  Boss& boss = MakeBoss<Boss>({0, 0, 30}, 2, 10);
  WalkBoss& walker = MakeBoss<WalkBoss>({3, 0, 30}, 2, 10);
  Frames(1);
  // One boss takes exactly its health and the other more than it; both count as killed.
  boss.TakeDamageIn(nullptr, 10);
  walker.TakeDamageIn(nullptr, 12);
  // Checked before another frame runs, while the objects can still be read.
  EXPECT_TRUE(boss.gameObject().destroyPending());
  EXPECT_TRUE(walker.gameObject().destroyPending());
}

/// The two ways a boss moves: straight-line flight, or a navigation agent on a ground.
enum class Ride { Flight, Agent };

// Runs the same scenario once for each way of moving.
class BossAtGoal : public BossWorld, public ::testing::WithParamInterface<Ride> {
 protected:
  // Flight uses the common helper. For an agent it builds the ground and its mesh first, then
  // wires the boss by hand to an AgentMovement that drives the agent.
  Boss& RiddenBoss(Vector3 at) {
    if (GetParam() == Ride::Flight) return MakeBoss<Boss>(at, 5);
    // Only the ground (layer 11) makes the mesh: the hero's body stands on the goal.
    auto& ground = world.CreateGameObject("Ground");
    ground.SetLayer(11);
    ground.transform().SetPosition({0, -0.5f, 10});
    // The box's top lies at y 0 and it reaches from z -10 to 30, which takes in both the start at
    // z 8 and the goal at z 2.
    ground.AddComponent<engine::BoxCollider>().size = {20, 1, 40};
    auto& surface = world.CreateGameObject("Nav").AddComponent<engine::NavMeshSurface>();
    surface.layerMask = engine::LayerMask::Of(11);
    surface.BuildNavMesh();
    auto& go = world.CreateGameObject("Boss");
    go.transform().SetPosition(at);
    go.AddComponent<engine::NavMeshAgent>().speed = 5;
    auto& m = go.AddComponent<AgentMovement>();
    m.agent = go.GetComponent<engine::NavMeshAgent>();
    auto& b = go.AddComponent<Boss>();
    b.isEnemy = true;
    b.maxHp = 50;
    b.hpBar = &Marker(go, "HpBar");
    b.agent = &m;
    return b;
  }
  // Ignores height, so that an agent resting at a different level from its start does not count as
  // having moved.
  static float Flat(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
  }
};

TEST_P(BossAtGoal, ABossThatReachedTheGoalStandsAfterAReviveAndWhereARestartPutsIt) {
  Boss& boss = RiddenBoss({0, 0, 8});
  // Six units at speed 5 take about 1.2 s; the rest of the time passes frozen.
  Seconds(3);
  ASSERT_TRUE(boss._blockEnd);
  const Vector3 reached = boss.transform().position();

  engine::Time::SetTimeScale(1);  // the player revives
  Seconds(1);
  EXPECT_LT(Flat(boss.transform().position(), reached), 0.05f) << "it stays where it is";

  hero->ResetPlayer();  // the player restarts
  // Time enough to walk to the goal again, so standing at the start shows that the block outlasts
  // the reset.
  Seconds(3);
  EXPECT_LT(Flat(boss.transform().position(), {0, 0, 8}), 0.1f) << "it stands at its start";
  EXPECT_TRUE(boss._blockEnd);
}

INSTANTIATE_TEST_SUITE_P(Rides, BossAtGoal, ::testing::Values(Ride::Flight, Ride::Agent),
                         [](const auto& instance) {
                           // Gives the two runs readable names in the test output in place of an
                           // index.
                           return instance.param == Ride::Flight ? "Flight" : "Agent";
                         });

}  // namespace
}  // namespace bosstest
