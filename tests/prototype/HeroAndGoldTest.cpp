// The mode's hero, its gold, the diggers and the upgrade stations.
#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Text.h"
#include "prototype/gold.h"
#include "prototype/goldDiggery.h"
#include "prototype/goldSink.h"
#include "tests/prototype/LineWorld.h"

namespace prototypetest {
namespace {

using Legacy::PlayerController;

// A hero with body, animator, weapon, handle and gold text, wired by hand. Tests run a frame
// before they use the hero, so the values set here are in place when its controller first runs:
// with maxHp 10, a first hit of 4 leaves 6.
class HeroAndGold : public LineWorld {
 protected:
  void SetUp() override {
    LineWorld::SetUp();
    auto& go = world.CreateGameObject("Hero");
    go.SetTag("Player");
    go.SetLayer(kFriendlyLayer);
    heroCollider = &go.AddComponent<engine::SphereCollider>();
    go.AddComponent<engine::Rigidbody>().useGravity = false;
    heroAnimator = &go.AddComponent<engine::Animator>();
    auto& weapon = go.AddComponent<WeaponController>();
    weapon.bulletTemplate = &BulletTemplate();
    hero = &go.AddComponent<PlayerController>();
    hero->speed = 4;
    hero->maxHp = 10;
    hero->weapon = &weapon;
    hero->joy = &world.CreateGameObject("Handle").transform();
    hero->spawnPoint = &Point("Spawn", {0, 0, -20});
    goldText = &world.CreateGameObject("GoldText").AddComponent<engine::Text>();
    hero->goldAmountText = goldText;
  }

  /// A gold piece template: a small body the digger throws.
  engine::GameObject& GoldTemplate() {
    // Each call makes another template. Without gravity a piece stays at its height, so only the
    // thrower's force or a contact moves it.
    auto& tpl = world.CreateTemplate("Gold");
    tpl.AddComponent<engine::SphereCollider>().radius = 0.2f;
    tpl.AddComponent<engine::Rigidbody>().useGravity = false;
    tpl.AddComponent<Legacy::gold>();
    return tpl;
  }

  /// The hero touches `piece`, as its collision would report it.
  void Touch(Legacy::gold& piece) {
    // Calls the handler by hand with nothing but the collider filled in, so a pickup happens at
    // once and without a physics step.
    engine::Collision c;
    c.collider = heroCollider;
    piece.OnCollisionEnter(c);
  }

  // Bare pointers into the world, set in SetUp. They stay good through the hero's death, which
  // moves and heals the same object instead of replacing it.
  PlayerController* hero = nullptr;
  engine::Collider* heroCollider = nullptr;
  engine::Animator* heroAnimator = nullptr;
  engine::Text* goldText = nullptr;
};

// A handle offset from its centre, and whether it is far enough out to make the hero walk.
struct HandleCase {
  float x, y;
  bool walks;
};

class Joystick : public HeroAndGold, public ::testing::WithParamInterface<HandleCase> {};

// The handle's x and y become the body's x and z velocity, each as a hundredth of the offset times
// speed. With speed 4, (-50, 50) gives -2 along x and 2 along z; inside the dead zone both are 0.
TEST_P(Joystick, HandleWithinTheDeadZoneLeavesTheHeroStanding) {
  const HandleCase c = GetParam();
  Frames(1);
  hero->joy->SetLocalPosition({c.x, c.y, 0});

  Frames(1);

  const engine::Vector3 v = hero->body->velocity();
  EXPECT_EQ(heroAnimator->GetInteger("state"), c.walks ? 1 : 0);
  EXPECT_NEAR(v.x, c.walks ? c.x / 100 * hero->speed : 0, 1e-4f);
  EXPECT_NEAR(v.z, c.walks ? c.y / 100 * hero->speed : 0, 1e-4f);
  EXPECT_FLOAT_EQ(v.y, 0);
}

// The dead zone goes by the offset's length and includes its edge: (6, 8) is exactly 10 long and
// stands, while 10.5 walks.
INSTANTIATE_TEST_SUITE_P(Handle, Joystick,
                         ::testing::Values(HandleCase{0, 0, false}, HandleCase{10, 0, false},
                                           HandleCase{6, 8, false}, HandleCase{0, -10, false},
                                           HandleCase{0, 10.5f, true}, HandleCase{100, 0, true},
                                           HandleCase{-50, 50, true}));

TEST_F(HeroAndGold, PointerDragMovesTheHandleWithinItsRange) {
  Frames(1);
  // The press sets the centre of the drag. Moving to (570, 640) is an offset of (30, 40), within
  // range, so the handle takes it unchanged.
  world.input().PointerDown({540, 600});
  Frames(1);
  world.input().PointerMove({570, 640});
  Frames(1);
  EXPECT_FLOAT_EQ(hero->joy->localPosition().x, 30);
  EXPECT_FLOAT_EQ(hero->joy->localPosition().y, 40);

  // Still measured from the press, not from the last move: 300 - 600 = -300 on y and 0 on x, so
  // the limit shows on y alone.
  world.input().PointerMove({540, 300});
  Frames(2);  // the handle moves in the frame update, the body at the next physics step
  EXPECT_FLOAT_EQ(hero->joy->localPosition().y, -PlayerController::kHandleRange);
  EXPECT_LT(hero->body->velocity().z, 0);

  world.input().PointerUp();
  Frames(2);
  EXPECT_FLOAT_EQ(hero->joy->localPosition().magnitude(), 0);
  EXPECT_EQ(heroAnimator->GetInteger("state"), 0);
}

TEST_F(HeroAndGold, HeroDeathRespawnsAtTheSpawnPointWithFullHealth) {
  Frames(1);
  hero->BulletHit(4);
  EXPECT_EQ(hero->hp, 6);

  // Takes the last 6 points to exactly 0, which already counts as death.
  hero->BulletHit(6);
  Frames(1);

  EXPECT_EQ(hero->hp, hero->maxHp);
  EXPECT_FLOAT_EQ(hero->transform().position().z, -20);
  EXPECT_FALSE(hero->gameObject().destroyPending());
}

TEST_F(HeroAndGold, StartAttackArmsTheHeroAndHidesTheLine) {
  // Two separate controllers, so comparing pointers tells which one the animator holds.
  hero->animatorUnarmed = std::make_shared<engine::AnimatorController>();
  hero->animatorWeapon = std::make_shared<engine::AnimatorController>();
  auto& line = world.CreateGameObject("Line");
  game->currentLine = &line.transform();
  std::vector<State> announced;
  game->OnChangeState.AddListener([&](State s) { announced.push_back(s); });
  Frames(1);

  hero->ButtonStartAttack();
  EXPECT_EQ(game->state, State::captureBase);
  EXPECT_FALSE(line.activeSelf());
  EXPECT_EQ(heroAnimator->runtimeAnimatorController, hero->animatorWeapon);

  // The animator follows the game's state: captureBase gives the weapon controller and attack goes
  // back to the unarmed one. The list of announced states also shows that each change is told
  // once.
  game->SetGameState(State::attack);
  EXPECT_EQ(heroAnimator->runtimeAnimatorController, hero->animatorUnarmed);
  EXPECT_EQ(announced, (std::vector<State>{State::captureBase, State::attack}));
}

TEST_F(HeroAndGold, DiggerStopsAtThreePiecesUntilOneIsPickedUp) {
  auto& diggerObject = world.CreateGameObject("Digger");
  diggerObject.transform().SetPosition({10, 0, 0});  // away from the hero
  auto& digger = diggerObject.AddComponent<Legacy::goldDiggery>();
  digger.goldTemplate = &GoldTemplate();
  digger.cooldown = 0.1f;
  digger.force = {0, 0, 0};  // pieces stay where they are thrown

  // Far more time than three throws need at this cooldown, so the count stops because the digger
  // is full.
  Frames(150);  // 3 s: time for ten throws
  EXPECT_EQ(digger.goldCurrent, 3);
  ASSERT_EQ(diggerObject.transform().childCount(), 3);

  // The picked piece is a child of the digger, which is how the digger's count can drop along with
  // the pickup.
  Touch(*diggerObject.transform().GetChild(0).gameObject().GetComponent<Legacy::gold>());
  EXPECT_EQ(digger.goldCurrent, 2);
  EXPECT_EQ(hero->goldAmount, 1);
  EXPECT_EQ(goldText->text, "1");

  // Time for one replacement. The child count of 3, not 4, also shows that the piece picked up is
  // gone.
  Frames(50);
  EXPECT_EQ(digger.goldCurrent, 3);
  EXPECT_EQ(diggerObject.transform().childCount(), 3);
}

TEST_F(HeroAndGold, PieceFromElsewhereChangesNoDiggerAndPaysOnce) {
  auto& digger = world.CreateGameObject("Digger").AddComponent<Legacy::goldDiggery>();
  // A full digger throws nothing in the frame below, so any change to its count could only come
  // from the loose piece.
  digger.goldCurrent = 2;
  digger.goldCapacity = 2;
  auto& loose = world.Instantiate(GoldTemplate());
  auto* piece = loose.GetComponent<Legacy::gold>();

  // No frame runs between the touches, so the piece still exists for the second one and must
  // itself refuse to pay again.
  Touch(*piece);
  Touch(*piece);  // a second contact in the same step
  Frames(1);

  EXPECT_EQ(digger.goldCurrent, 2);
  EXPECT_EQ(hero->goldAmount, 1);
}

// Adds a building with three levels, a station under it and the panel of texts. The hero enters
// the station in SetUp, so each test begins with the panel already filled. As the tests read them,
// a level's numbers are its own number, the price to leave it, the unit count and the power.
class UpgradeStation : public HeroAndGold {
 protected:
  void SetUp() override {
    HeroAndGold::SetUp();
    panel = &world.CreateGameObject("UpgradeUI");
    for (const char* name : {"BuildingNameText", "CountAmountText", "CountUpgradeText",
                             "PowerAmountText", "PowerUpgradeText", "PriceText"})
      world.CreateGameObject(name, &panel->transform()).AddComponent<engine::Text>();
    auto& base = Base("Base0", 0, false);
    building = &Building("Barracks", base, false,
                         {Level(1, 5, 2, 1), Level(2, 10, 4, 3), Level(3, 0, 6, 4)});
    building->buildingName = "Barracks";
    auto& stationObject = world.CreateGameObject("Station", &building->transform());
    station = &stationObject.AddComponent<Legacy::goldSink>();
    // Gives the new station and building a frame to start before the hero is reported inside.
    Frames(1);
    station->OnTriggerEnter(*heroCollider);
  }

  // `name` must be one of the texts SetUp puts directly under the panel.
  std::string Text(const char* name) {
    return panel->transform().Find(name)->gameObject().GetComponent<engine::Text>()->text;
  }

  engine::GameObject* panel = nullptr;
  ProductionBuilding* building = nullptr;
  Legacy::goldSink* station = nullptr;
};

// Amounts are those of the current level and upgrades are differences to the next: count 4 - 2 and
// power 3 - 1, both "+ 2". The price, 5, is that of level 1, the one being left.
TEST_F(UpgradeStation, EnteringShowsTheBuildingAndItsNextLevel) {
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(hero->currentBuilding.get(), station);
  EXPECT_EQ(Text("BuildingNameText"), "Barracks");
  EXPECT_EQ(Text("CountAmountText"), "2");
  EXPECT_EQ(Text("CountUpgradeText"), "+ 2");
  EXPECT_EQ(Text("PowerAmountText"), "1");
  EXPECT_EQ(Text("PowerUpgradeText"), "+ 2");
  EXPECT_EQ(Text("PriceText"), "5");

  station->OnTriggerExit(*heroCollider);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UpgradeStation, TooLittleGoldChangesNothingButRefreshesThePanel) {
  // One short of the price of 5.
  hero->goldAmount = 4;
  // A mark that only a refresh can overwrite, since the price itself does not change.
  panel->transform().Find("PriceText")->gameObject().GetComponent<engine::Text>()->text = "?";

  hero->ButtonUpgradeBuilding();

  EXPECT_EQ(building->level, 1);
  EXPECT_EQ(hero->goldAmount, 4);
  EXPECT_EQ(Text("PriceText"), "5");
}

// Starting from 20 gold, the steps cost 5 and 10 and leave 15 and then 5.
TEST_F(UpgradeStation, UpgradesPayUpToTheTopLevelWhichShowsMax) {
  hero->AddGoldAmount(20);

  hero->ButtonUpgradeBuilding();
  EXPECT_EQ(building->level, 2);
  // Strength is count times power of the level just reached.
  EXPECT_EQ(building->buildingStrength, 4 * 3);
  EXPECT_EQ(hero->goldAmount, 15);
  EXPECT_EQ(Text("PriceText"), "10");

  hero->ButtonUpgradeBuilding();
  EXPECT_EQ(building->level, 3);
  EXPECT_EQ(hero->goldAmount, 5);
  EXPECT_EQ(goldText->text, "5");
  EXPECT_EQ(Text("PriceText"), "MAX");
  EXPECT_EQ(Text("CountUpgradeText"), "");
  EXPECT_EQ(Text("PowerUpgradeText"), "");

  // The top level's price is 0 and the hero has 5 gold, so it is the end of the level list, not a
  // lack of gold, that must stop this press.
  hero->ButtonUpgradeBuilding();
  EXPECT_EQ(building->level, 3);
  EXPECT_EQ(hero->goldAmount, 5);
  EXPECT_EQ(Text("PriceText"), "MAX");
}

}  // namespace
}  // namespace prototypetest
