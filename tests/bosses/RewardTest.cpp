// The rewarded battle unit: the offer window opened and closed by walking in and out, the
// video asked under "unit", the ride with the hero hidden and the camera, canvas and
// regeneration effect on the unit, and its two endings.
#include "army/RewardController.h"
#include "army/RewardTrigger.h"
#include "army/RewardUnit.h"
#include "army/RewardUnitUI.h"
#include "bosses/BossWorld.h"
#include "movement/BoundAirPlane.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "services/RewardController.h"

namespace bosstest {
namespace {

// Each test sets up a disabled unit with Unit(), then either calls the trigger hooks directly or
// goes through Ride(), which chains trigger, offer window and the static Utility::RewardController
// until the unit is enabled. After that the joystick knob, damage or a zone's end event drives the
// unit, and the tests read back where hero, camera, canvas and effect have gone. The paid reward
// lives in static state shared by all tests, so it is reset on both sides of each one. Unit()
// needs a frame before the offer is entered, so that start hooks have run.
class Rewarded : public BossWorld {
 protected:
  void SetUp() override {
    BossWorld::SetUp();
    // A reward left pending by an earlier test would otherwise still be there, because this state
    // belongs to the class and not to the world.
    Utility::RewardController::Reset();
    auto& managers = world.CreateGameObject("Reward");
    controller = &managers.AddComponent<Reward::RewardController>();
    ui = &managers.AddComponent<RewardUnitUI>();
    ui->window = &Marker(managers, "Offer");
    ui->window->SetActive(false);
    auto& area = world.CreateGameObject("FlightArea");
    auto& r = area.AddComponent<engine::MeshRenderer>();
    // Centred on (0, 2, 0), this box spans -20 to 20 in x and z and 0 to 4 in height, so a unit at
    // (5, 2, 5) with speed 2 has room for the rides below.
    r.mesh = std::make_shared<engine::Mesh>(engine::PrimitiveType::Box, Vector3{40, 4, 40});
    area.transform().SetPosition({0, 2, 0});
    area.AddComponent<BoundAirPlane>().bounds = &r;
  }
  void TearDown() override {
    Utility::RewardController::Reset();
    BossWorld::TearDown();
  }

  /// A rewarded aeroplane at `at` (disabled until the ride) with its offer trigger below it.
  RewardUnit& Unit(Vector3 at) {
    auto& go = world.CreateGameObject("RewardPlane");
    go.transform().SetPosition(at);
    auto& m = go.AddComponent<AirPlaneMovement>();
    m.speed = 2;
    auto& u = go.AddComponent<RewardUnit>();
    u.maxHp = 30;
    u.agent = &m;
    u.hpBar = &Marker(go, "HpBar");
    u.hpBar->SetActive(false);
    // The unit has to start disabled: Ride() and the acceptance test take its being enabled as the
    // sign that the video has paid.
    u.SetEnabled(false);
    auto& offer = world.CreateGameObject("Offer", &go.transform());
    offer.AddComponent<engine::BoxCollider>().isTrigger = true;
    // Only the latest offer is remembered, so with several units Ride() would walk into the offer
    // of the one made last.
    trigger = &offer.AddComponent<RewardTrigger>();
    return u;
  }
  /// The hero walks into the offer, accepts and the video pays.
  void Ride(RewardUnit& u) {
    // The hook is called directly with the hero's collider, so no physics contact and no hero
    // movement is needed. An accepted offer is destroyed, which leaves `trigger` unusable once the
    // ride has begun.
    trigger->OnTriggerEnter(*heroBody);
    ui->UseUI();
    Utility::RewardController::GetReward();
    // The payment takes effect within a frame, so the unit is checked only after one has run.
    Frames(1);
    ASSERT_TRUE(u.enabled());
  }

  Reward::RewardController* controller = nullptr;
  RewardUnitUI* ui = nullptr;
  RewardTrigger* trigger = nullptr;
  engine::Log::Capture log;
};

TEST_F(Rewarded, WalkingInAndOutOfTheOfferClosesTheWindowWithoutAVideo) {
  RewardUnit& u = Unit({5, 2, 5});
  Frames(2);
  trigger->OnTriggerEnter(*heroBody);
  EXPECT_TRUE(ui->window->activeSelf());
  EXPECT_FALSE(canvas->hpBar->activeSelf());
  EXPECT_EQ(controller->unit.get(), &u);
  trigger->OnTriggerExit(*heroBody);
  EXPECT_FALSE(ui->window->activeSelf());
  EXPECT_TRUE(canvas->hpBar->activeSelf());
  // Leaving closes the window but does not clear the controller's unit, so a set unit does not
  // mean that an offer is open.
  EXPECT_EQ(controller->unit.get(), &u) << "the offer last entered is kept";
  EXPECT_FALSE(Utility::RewardController::HasPendingReward());
  EXPECT_FALSE(u.enabled());

  auto& strangerGo = world.CreateGameObject("Stranger");
  auto& stranger = strangerGo.AddComponent<engine::BoxCollider>();
  trigger->OnTriggerEnter(stranger);
  EXPECT_FALSE(ui->window->activeSelf()) << "only the hero opens the offer";
}

TEST_F(Rewarded, AcceptingAsksForAUnitVideoAndNothingChangesUntilItPays) {
  RewardUnit& u = Unit({5, 2, 5});
  Frames(2);
  trigger->OnTriggerEnter(*heroBody);
  ui->UseUI();
  EXPECT_FALSE(ui->window->activeSelf());
  EXPECT_TRUE(canvas->hpBar->activeSelf());
  EXPECT_EQ(Utility::RewardController::AwardPlacement(), "unit");
  ASSERT_TRUE(Utility::RewardController::HasPendingReward());
  // Several frames pass with the reward still pending, to show that accepting alone starts
  // nothing.
  Frames(5);
  EXPECT_FALSE(u.enabled());
  EXPECT_TRUE(hero->gameObject().activeSelf());

  // The reference turns empty when the trigger is destroyed, which the raw `trigger` pointer could
  // not show.
  engine::Ref<RewardTrigger> offer(trigger);
  Utility::RewardController::GetReward();
  Frames(1);
  EXPECT_TRUE(u.enabled());
  EXPECT_FALSE(hero->gameObject().activeSelf());
  EXPECT_EQ(camera->target.get(), &u.transform());
  EXPECT_FALSE(offer) << "an accepted offer cannot be taken again";
  EXPECT_TRUE(u.gameObject().CompareTag("Player"));
  EXPECT_EQ(canvas->transform().parent(), &u.transform());
  EXPECT_EQ(canvas->transform().localPosition(), (Vector3{0, 4, 0}));
  EXPECT_EQ(regen->transform().parent(), &u.transform());
  EXPECT_EQ(regen->transform().localPosition(), (Vector3{0, 1, 0}));
}

TEST_F(Rewarded, TheStickDrivesTheUnitAndAtRestItStaysAndKeepsItsFacing) {
  RewardUnit& u = Unit({5, 2, 5});
  Frames(2);
  Ride(u);
  Stick(100, 0);
  Seconds(1);
  // One second at speed 2 from x = 5 ends near 7, and the bound of 6.5 leaves room for getting
  // under way.
  EXPECT_GT(u.transform().position().x, 6.5f);
  EXPECT_NEAR(u.transform().forward().x, 1, 1e-3f) << "it faces its way";
  Stick(0, 0);
  // This is read before any frame has run with the stick at rest, hence the small distance allowed
  // below.
  const Vector3 stoppedAt = u.transform().position();
  Seconds(1);
  EXPECT_LT(Vector3::Distance(u.transform().position(), stoppedAt), 0.05f);
  EXPECT_NEAR(u.transform().forward().x, 1, 1e-3f) << "the last facing is kept";

  u.useAutoFire = true;
  // The foe stands straight ahead in z while the unit faces +x, so a quarter turn is needed. It is
  // also on the ground: from height 2 a nose pitched at it would have z = 6/√40, about 0.95, and
  // fail the check.
  Target& foe = Combatant("Foe", true, {stoppedAt.x, 0, stoppedAt.z + 6});
  u.AddTarget(&foe);
  Seconds(1);
  EXPECT_EQ(u.unitTarget.get(), &foe);
  EXPECT_NEAR(u.transform().forward().z, 1, 1e-3f) << "auto fire turns it to its target";
}

TEST_F(Rewarded, AUnitThatFallsBringsTheHeroBackWhereItWasHidden) {
  RewardUnit& u = Unit({5, 2, 5});
  Frames(2);
  Ride(u);
  // The unit flies away first, so that the hero's return to (0, 0, 2) cannot be mistaken for a
  // return to the unit's place.
  Stick(0, 100);
  Seconds(1);
  u.TakeDamageIn(nullptr, 10);
  EXPECT_TRUE(u.hpBar->activeSelf());
  // Of 30 points 20 are left after the first hit, so this one kills. The hero, camera and effects
  // are checked without a frame in between: the handover happens inside the damage call.
  u.TakeDamageIn(nullptr, 30);
  EXPECT_TRUE(hero->gameObject().activeSelf());
  EXPECT_EQ(hero->transform().position(), (Vector3{0, 0, 2}));
  EXPECT_EQ(camera->target.get(), &hero->transform());
  EXPECT_FALSE(controller->unit);
  EXPECT_EQ(canvas->transform().parent(), &hero->transform());
  EXPECT_EQ(regen->transform().parent(), &hero->transform());
  EXPECT_EQ(regen->transform().localPosition(), (Vector3{0, 1.8f, 0}));
  // Destruction is only pending here, which is why `u` can still be read.
  EXPECT_TRUE(u.gameObject().destroyPending());
}

struct CaptureCase {
  const char* name;
  Vector3 unitAt;
  Vector3 heroAt;  // where the hero comes back
};

// Runs the capture once per unit place: the hero takes over the unit's position, height included,
// except at exactly (0, 0, 0), where it reappears at (0, 0, 2), the place it was hidden.
class Capture : public Rewarded, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(Capture, CapturingTheFoughtZoneBringsTheHeroToTheUnitUnlessItStandsAtTheOrigin) {
  RewardUnit& u = Unit(GetParam().unitAt);
  Frames(2);
  Ride(u);
  Frames(3);
  ASSERT_EQ(gm->currentLevel(), front);
  // Raising the zone's end event stands for a capture, without a fight. The stick was never moved,
  // so the unit is still exactly where it was placed and positions can be compared for equality.
  front->endLevelEvent.Invoke();
  EXPECT_TRUE(hero->gameObject().activeSelf());
  EXPECT_EQ(hero->transform().position(), GetParam().heroAt);
  EXPECT_EQ(camera->target.get(), &hero->transform());
  EXPECT_TRUE(u.enabled()) << "the unit stays and fights on";
  EXPECT_TRUE(u.gameObject().CompareTag("Player"));
}

INSTANTIATE_TEST_SUITE_P(UnitPlaces, Capture,
                         ::testing::Values(CaptureCase{"AwayFromTheOrigin", {3, 2, 6}, {3, 2, 6}},
                                           CaptureCase{"AtTheOrigin", {0, 0, 0}, {0, 0, 2}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Rewarded, RegenerationAddsOnePointEveryIntervalWhileTheHerosFlagIsSetUpToTheMaximum) {
  RewardUnit& u = Unit({5, 2, 5});
  u.speedHealthUp = 0.5f;
  Frames(2);
  Ride(u);
  u.TakeDamageIn(nullptr, 5);
  ASSERT_EQ(u.Health, 25);
  Seconds(2);
  EXPECT_EQ(u.Health, 25) << "no regeneration outside a base area";
  // The flag is read from the hero even though its object is inactive during the ride.
  hero->healthRegen = true;
  // Points come at 0, 0.5 and 1.0 s, so 25 becomes 28. The extra 0.1 s keeps the check clear of
  // the third point's moment.
  Seconds(1.1f);
  EXPECT_EQ(u.Health, 28) << "one point at once, then one each 0.5 s";
  EXPECT_TRUE(regen->currentState);
  // Two more points fill the unit to 30, and the remaining time shows that it does not go beyond.
  Seconds(3);
  EXPECT_EQ(u.Health, 30);
  EXPECT_FALSE(regen->currentState) << "at the maximum the effect stops";
}

}  // namespace
}  // namespace bosstest
