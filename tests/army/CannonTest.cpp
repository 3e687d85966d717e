// The front line and the cannons that shell it.
#include "ArmyWorld.h"
#include "platform/core/Behaviour.h"

namespace armytest {
namespace {

// Checks where the front line lies, how its marker follows, and how cannons aim, time their shots
// and deal blast damage. The fixture adds one line renderer to the shared army world and runs a
// frame, so the static ArmyLineRender::maxDist is already set when a test begins. Tests place
// combatants and cannons, step frames, then read that static value, the marker, the cannon or the
// targets' health. A combatant counts only once a frame has run its start, and a cannon loads its
// countdown in its own first frame.
class Cannons : public ArmyWorld {
 protected:
  void SetUp() override {
    ArmyWorld::SetUp();
    line = &world.CreateGameObject("Line").AddComponent<ArmyLineRender>();
    line->mat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"), "Line");
    Frames(1);
  }
  // Null while no shell is live, so a polling loop can use the result as its condition.
  Projectile* Shell() {
    auto shells = Live<Projectile>();
    return shells.empty() ? nullptr : shells.front();
  }
  ArmyLineRender* line = nullptr;
};

TEST_F(Cannons, TheFrontLineIsTheForemostFriendlyZNeverBehindTheBaseMinPoint) {
  struct Case {
    std::vector<float> friendlies;
    // The base min point is the floor of 12: the foremost of -5, 0 and 3 is 3, which lies behind
    // it, while 30 lies ahead and wins.
    float expected;
  } cases[] = {{{}, 12}, {{-5, 0, 3}, 12}, {{4, 30, 18}, 30}};
  for (const Case& c : cases) {
    std::vector<Target*> made;
    for (float z : c.friendlies) made.push_back(&Combatant("F", false, {0, 0, z}));
    Frames(1);
    EXPECT_FLOAT_EQ(ArmyLineRender::maxDist, c.expected);
    // Without the removal and the extra frame, a friendly at 30 would still hold the line when the
    // hostile check below expects 12.
    for (Target* t : made) world.Destroy(t->gameObject());
    Frames(1);
  }
  Combatant("Hostile", true, {0, 0, 50});
  Frames(1);
  EXPECT_FLOAT_EQ(ArmyLineRender::maxDist, 12) << "hostile positions do not count";
}

TEST_F(Cannons, TheMarkerGlidesAtTwiceTheFrameTimeAndCatchesUpInHalfASecond) {
  Combatant("F", false, {0, 0, 32});
  Frames(1);  // the combatant registers at its start
  float before = line->lastLine;
  world.Tick(0.1f);
  EXPECT_NEAR(line->lastLine, before + (32 - before) * 0.2f, 1e-4f);
  // With the limit at a third of a second the long tick would be cut and close only about 0.67 of
  // the gap. Raised to 1, the tick arrives whole and 2 * 0.5 = 1 closes all of it.
  engine::Time::SetMaximumDeltaTime(1);
  world.Tick(0.5f);
  // The limit is static and outlives this world, so it is put back for the tests that follow.
  engine::Time::SetMaximumDeltaTime(1.0f / 3.0f);
  EXPECT_FLOAT_EQ(line->lastLine, 32);
  EXPECT_FLOAT_EQ(line->mat->GetFloat("_Progress"), 32);
}

TEST_F(Cannons, AfterAWinTheRearmostLineFollowsTheNewBaseZone) {
  auto& minPoint = world.CreateGameObject("MinPoint2", &front->transform());
  minPoint.transform().SetPosition({0, 0, 55});
  front->minPoint = &minPoint.transform();
  // The min point and the level id are both in place before the event is raised, so its listeners
  // run with the new zone's values.
  gm->currentLevelId = 1;
  GameManager::destroyAllCrips().Invoke();
  Frames(1);
  EXPECT_FLOAT_EQ(ArmyLineRender::maxDist, 55);
  EXPECT_LT(line->lastLine, 55) << "the marker glides after it";
}

// Moves a friendly combatant forward in every ordinary frame step (order 0).
class Advancer : public engine::Behaviour {
 public:
  // A Ref turns false once its object is destroyed, which is what the check in Update relies on.
  engine::Ref<Target> who;
  void Update() override {
    if (who) who->transform().SetPosition(who->transform().position() + Vector3{0, 0, 1});
  }
};

TEST_F(Cannons, CannonsTurnTowardsTheFrontLineOfTheSameFrame) {
  auto& runner = Combatant("Runner", false, {0, 0, 20});
  auto& cannon = Cannon(*base, {5, 0, 0});
  cannon.smooth = 1e6f;  // turns all the way each frame
  world.CreateGameObject("Advancer").AddComponent<Advancer>().who = &runner;
  Frames(3);
  // The runner moves one unit a frame. Near z 23 with the cannon at x 5, a line one frame old
  // would shift the yaw by about half a degree, far beyond the 0.01 tolerance.
  const Vector3 toRunner = runner.transform().position() - cannon.transform().position();
  const float expected = engine::Quaternion::LookRotation(toRunner.normalized()).eulerAngles().y;
  EXPECT_NEAR(cannon.transform().eulerAngles().y, expected, 0.01f)
      << "the line the cannon read was computed after this frame's moves";
}

TEST_F(Cannons, ShotsStartEveryShootRatePlusAFrameTheShellOneSecondLaterTheMuzzleAt04) {
  auto& cannon = Cannon(*base);
  cannon.shootRate = 1;
  cannon.height = 100;
  Frames(1);  // start: the countdown is loaded
  int frame = 0;
  // -1 means not seen yet, so each event keeps the first frame in which it showed.
  int animFrame = -1, poofFrame = -1, shellFrame = -1;
  // The bound of 200 frames ends the loop when no shell appears; the -1 left behind then fails the
  // checks.
  for (; frame < 200 && shellFrame < 0; ++frame) {
    Frames(1);
    if (animFrame < 0 && cannon.animation->isPlaying()) animFrame = frame;
    if (poofFrame < 0 && cannon.poof->playCount() > 0) poofFrame = frame;
    if (shellFrame < 0 && Shell()) shellFrame = frame;
  }
  EXPECT_NEAR(animFrame, 50, 1) << "1 s of countdown plus the reloading frame";
  // At 50 frames a second 20 frames are the 0.4 s of the muzzle effect, and the 50 below are the
  // shell's full second.
  EXPECT_NEAR(poofFrame - animFrame, 20, 1);
  EXPECT_NEAR(shellFrame - animFrame, 50, 1);
}

TEST_F(Cannons, TheFireRateBonusShortensTheNextReload) {
  auto& cannon = Cannon(*base);
  cannon.shootRate = 2;
  auto* set = cannon.GetComponent<Bonuses::SpawnerBonuses>();
  set->fireRateUp = 1.5f;
  Frames(1);
  set->FireRateUpUI();
  Seconds(2.1f);  // the first reload comes after shootRate
  // The bonus is subtracted: 2 - 1.5 leaves a reload of 0.5 s. It is loaded one frame after 2 s,
  // at about 2.02 s, so 0.08 s of it has run by 2.1 s.
  EXPECT_NEAR(cannon._timer, 0.5f - 0.08f, 0.05f);
}

TEST_F(Cannons, AShellAtHeightZeroOrBelowExplodesInItsFirstFrame) {
  for (float h : {0.0f, -2.0f}) {
    auto& shell = world.Instantiate(ShellTemplate().gameObject(), Vector3{0, h, 0},
                                    engine::Quaternion::identity());
    // The reference outlives the shell, and its turning false is the sign of the explosion.
    engine::Ref<engine::GameObject> ref(shell);
    Frames(1);
    EXPECT_FALSE(ref) << "height " << h;
  }
}

class Blast : public Cannons {
 protected:
  /// A combatant with a sensor, `dist` units from the blast centre at the origin.
  Target& At(const std::string& name, bool enemy, float dist) {
    Target& t = Combatant(name, enemy, {dist, 0, 0}, 100);
    // A small sensor lets the distance of the target decide whether a blast reaches it.
    Sensor(t, 0.1f);
    return t;
  }
  void Explode(bool friendly, float radius) {
    auto& go = world.Instantiate(ShellTemplate().gameObject(), Vector3{0, 0.01f, 0},
                                 engine::Quaternion::identity());
    // Init comes before the first frame, so the shell has its radius and side when it goes off
    // just above the ground. The 7 is the damage: 100 - 7 gives the 93 the tests expect.
    go.GetComponent<Projectile>()->Init(radius, 5, 7, friendly);
    Frames(2);
  }
};

TEST_F(Blast, AFriendlyShellHurtsOnlyHostileSensorsInsideTheRadius) {
  Target& nearFoe = At("NearFoe", true, 1);
  Target& farFoe = At("FarFoe", true, 4);
  // The ally stands closest of the three, so only its side can spare it.
  Target& ally = At("Ally", false, 0.5f);
  Frames(2);
  Explode(true, 2);
  EXPECT_EQ(nearFoe.Health, 93);
  EXPECT_EQ(farFoe.Health, 100);
  EXPECT_EQ(ally.Health, 100);
}

TEST_F(Blast, AHostileShellHurtsOnlyFriendlyOnes) {
  Target& foe = At("Foe", true, 1);
  Target& ally = At("Ally", false, 1);
  Frames(2);
  Explode(false, 2);
  EXPECT_EQ(foe.Health, 100);
  EXPECT_EQ(ally.Health, 93);
}

TEST_F(Blast, ADisabledSensorIsNotHit) {
  Target& foe = Combatant("Foe", true, {1, 0, 0}, 100);
  Sensor(foe, 0.1f).SetEnabled(false);
  Frames(2);
  // Radius 3 easily covers a foe at distance 1, which leaves the disabled sensor as the reason for
  // full health.
  Explode(true, 3);
  EXPECT_EQ(foe.Health, 100);
}

TEST_F(Blast, TheDamageBonusWidensTheBlastNotTheDamage) {
  Target& foe = At("Foe", true, 4);
  auto& cannon = Cannon(*base, {0, 0, 0});
  cannon.explosionRange = 2;
  cannon.damageProjectile = 7;
  cannon.shootRate = 0.1f;
  cannon.height = 0.5f;
  // With this and bridgeRange at zero the shots do not scatter, so the radius alone decides the
  // hit.
  cannon.randomRangeZ = 0;
  front->bridgeRange = 0;
  auto* set = cannon.GetComponent<Bonuses::SpawnerBonuses>();
  set->damageUp = 2;
  Frames(1);
  // Written by hand after the frame above, since a running line renderer would raise it to at
  // least the base min point again.
  ArmyLineRender::maxDist = 0;
  line->SetEnabled(false);  // keep the line at z 0, beside the foe
  set->DamgeUpUI();
  // Stops at the first hit; with a reload of 0.1 s further shells would soon take the health below
  // 93.
  for (int i = 0; i < 200 && foe.Health == 100; ++i) Frames(1);
  EXPECT_EQ(foe.Health, 93) << "radius 2 + 2 reaches 4 units; damage stays 7";
}

}  // namespace
}  // namespace armytest
