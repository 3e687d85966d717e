// Gold mining, the gold level and its window, ingots.
#include "ArmyWorld.h"
#include "economy/GoldIngot.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "upgrades/DiggerGold.h"
#include "upgrades/GoldUpgradeZone.h"

namespace armytest {
namespace {

// Checks the gold economy: buying levels in the window, diggers that pay by level, pads that open
// the window, and ingots the hero picks up. The window is built inactive so its fields are filled
// before it starts; Begin then switches it on and sets the wallet to an exact sum. The level is a
// static of GoldUpgradeUI backed by a stored key, so a test that needs a starting level stores it
// before Begin. A purchase takes money first and raises the level afterwards, and the diggers'
// price markers depend on that order.
class Gold : public ArmyWorld {
 protected:
  void SetUp() override {
    ArmyWorld::SetUp();
    auto& go = world.CreateGameObject("GoldWindow");
    go.SetActive(false);
    ui = &go.AddComponent<GoldUpgradeUI>();
    ui->costs = {50, 120};
    ui->window = &Marker(go, "Window");
    ui->cover = &Marker(go, "Cover");
    ui->cost = &Label(go, "Cost");
    ui->levelText = &Label(go, "Level");
    ui->nextLevelText = &Label(go, "Next");
    ui->costObj = &Marker(go, "CostObj");
    ui->maxObj = &Marker(go, "MaxObj");
  }
  /// Starts the window and the wallet; the stored money loads one frame later.
  void Begin(int cash) {
    ui->gameObject().SetActive(true);
    Frames(2);
    // Adds the difference, so the wallet ends at cash whatever was loaded: with 30 stored and 50
    // wanted it adds 20.
    money->AddMoney(cash - money->Money);
  }
  DiggerGold& Digger(Level& zone, float coolDown) {
    auto& go = world.CreateGameObject("Digger", &zone.transform());
    // Kept inactive until the fields below are set, so the digger does not start with empty ones.
    go.SetActive(false);
    go.AddComponent<engine::Animator>();
    auto& d = go.AddComponent<DiggerGold>();
    d.coolDown = coolDown;
    d.arrow = &Marker(go, "Arrow");
    d.costText = &Label(go, "Cost");
    d.upgradeEffect = &Effect(go, "Upgrade");
    d.pumpEffect = &Effect(go, "Pump");
    d.friendStuff = &Marker(go, "FriendStuff");
    go.SetActive(true);
    return d;
  }
  GoldUpgradeUI* ui = nullptr;
};

TEST_F(Gold, TwoPricesBuyTwoLevelsThenTheMaximumMarkerShows) {
  Begin(49);
  ui->Show();
  EXPECT_TRUE(ui->window->activeSelf());
  EXPECT_TRUE(ui->cover->activeSelf()) << "49 is short of 50";
  ui->Upgrade();
  EXPECT_EQ(GoldUpgradeUI::goldLevel, 0);
  // 49 + 1 is exactly the first price, which is enough and leaves 0.
  money->AddMoney(1);
  ui->Upgrade();
  EXPECT_EQ(money->Money, 0);
  EXPECT_EQ(GoldUpgradeUI::goldLevel, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GoldLevel"), 1);
  // The texts count from one, so level 1 reads as 2 and the next as 3.
  EXPECT_EQ(ui->levelText->text, "2");
  EXPECT_EQ(ui->nextLevelText->text, "3");
  EXPECT_EQ(ui->cost->text, "120");
  money->AddMoney(500);
  ui->Upgrade();
  EXPECT_EQ(GoldUpgradeUI::goldLevel, 2);
  EXPECT_FALSE(ui->costObj->activeSelf());
  EXPECT_TRUE(ui->maxObj->activeSelf());
  ui->Upgrade();
  // 500 - 120 = 380; the second call to Upgrade took nothing.
  EXPECT_EQ(money->Money, 380) << "no purchase at the maximum";
  ui->Hide();
  EXPECT_FALSE(ui->window->activeSelf());
}

TEST_F(Gold, AStoredLevelBeyondThePriceTableReadsAsTheMaximum) {
  engine::PlayerPrefs::SetInt("GoldLevel", 7);
  Begin(1000);
  // Two prices allow levels 0 to 2, so the stored 7 is cut to 2.
  EXPECT_EQ(GoldUpgradeUI::goldLevel, 2);
  ui->Show();
  EXPECT_TRUE(ui->maxObj->activeSelf());
  ui->Upgrade();
  EXPECT_EQ(money->Money, 1000);
}

TEST_F(Gold, ResetGoldStoresLevelZero) {
  engine::PlayerPrefs::SetInt("GoldLevel", 1);
  Begin(0);
  ui->ResetGold();
  EXPECT_EQ(GoldUpgradeUI::goldLevel, 0);
  // The default of -1 tells a stored 0 from a key that was deleted.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GoldLevel", -1), 0);
}

TEST_F(Gold, ADiggerPaysGoldLevelPlusOneEveryCoolDownWhileTheGameRuns) {
  engine::PlayerPrefs::SetInt("GoldLevel", 2);
  // Three prices make 3 the highest level, so the stored 2 is an ordinary level here and each dig
  // pays 2 + 1 = 3.
  ui->costs = {10, 20, 30};
  auto& d = Digger(*base, 3);
  Begin(0);
  // Digs fall at about 3, 6 and 9 s; the extra tenth takes in the third without nearing a fourth.
  Seconds(9.1f);
  EXPECT_EQ(money->Money, 9) << "three digs of 3";
  EXPECT_EQ(d.pumpEffect->playCount(), 3);
  GameManager::GameState = GameState::Pause;
  Seconds(3.1f);
  EXPECT_EQ(money->Money, 9) << "digs pay nothing outside the game state";
  // The pump still runs in the pause, so the cooldown goes on and only the payment is held back.
  EXPECT_EQ(d.pumpEffect->playCount(), 4);
  // The state is static and would otherwise carry over into later tests.
  GameManager::GameState = GameState::Game;
}

TEST_F(Gold, ACoolDownOfZeroDigsOnceAFrameInsteadOfHanging) {
  Digger(*base, 0);
  Begin(0);
  // Digs made during Begin do not count, because it sets the wallet after its own frames. Ten
  // frames at level 0 then pay 1 each.
  Frames(10);
  EXPECT_EQ(money->Money, 10);
}

TEST_F(Gold, AHostileZoneDiggerStartsOnCaptureAndNeverPlaysTheUpgradeEffect) {
  auto& d = Digger(*front, 1);
  // A cooldown of 100 s keeps this digger from paying during the test, so the money comes from the
  // captured zone alone.
  auto& home = Digger(*base, 100);
  Begin(0);
  Seconds(2);
  EXPECT_EQ(money->Money, 0);
  EXPECT_FALSE(d.digging());
  // The flag is set before the event, so listeners that look at the zone already find it friendly.
  front->isFriendly = true;
  front->changeState.Invoke(true);
  EXPECT_TRUE(d.friendStuff->activeSelf());
  Seconds(2.1f);
  EXPECT_EQ(money->Money, 2);
  money->AddMoney(100);
  ui->Upgrade();
  // This digger began in a hostile zone and stays silent even after capture, while the one
  // friendly from its start plays the effect.
  EXPECT_EQ(d.upgradeEffect->playCount(), 0);
  EXPECT_EQ(home.upgradeEffect->playCount(), 1);
}

TEST_F(Gold, DiggerMarkersShowThePriceBeforeTheLevelRoseUntilTheNextMoneyChange) {
  auto& d = Digger(*base, 100);
  Begin(50);
  EXPECT_TRUE(d.arrow->activeSelf());
  EXPECT_EQ(d.costText->text, "50$");
  ui->Upgrade();
  EXPECT_EQ(d.costText->text, "50$") << "told of the payment before the level rose";
  money->AddMoney(200);
  // Any money change redraws the marker, and by now the level is 1, so the second price shows.
  EXPECT_EQ(d.costText->text, "120$");
  // Leaves 120, exactly the second price.
  money->AddMoney(-80);
  ui->Upgrade();
  // Without this change the marker would still show what it was told during the last payment.
  money->AddMoney(1);
  EXPECT_FALSE(d.arrow->activeSelf()) << "at the maximum";
}

TEST_F(Gold, TheGoldPadOpensTheWindowOnlyOnAFriendlyZone) {
  auto& hero = world.CreateGameObject("Hero");
  hero.SetTag("Player");
  auto& heroBody = hero.AddComponent<engine::BoxCollider>();
  auto& stranger = world.CreateGameObject("Stranger").AddComponent<engine::BoxCollider>();
  auto& homePad = world.CreateGameObject("Pad", &base->transform()).AddComponent<GoldUpgradeZone>();
  auto& farPad = world.CreateGameObject("Pad", &front->transform()).AddComponent<GoldUpgradeZone>();
  Begin(0);
  // Closed by hand so that each check below starts from a closed window. The trigger methods are
  // called directly, without physics.
  ui->window->SetActive(false);
  farPad.OnTriggerEnter(heroBody);
  EXPECT_FALSE(ui->window->activeSelf());
  // A friendly pad but an untagged visitor: both the zone and the Player tag have to match.
  homePad.OnTriggerEnter(stranger);
  EXPECT_FALSE(ui->window->activeSelf());
  homePad.OnTriggerEnter(heroBody);
  EXPECT_TRUE(ui->window->activeSelf());
  homePad.OnTriggerExit(heroBody);
  EXPECT_FALSE(ui->window->activeSelf());
}

class Ingots : public Gold {
 protected:
  GoldDigger::GoldIngot& Ingot(Vector3 at, int cost) {
    auto& go = world.CreateGameObject("Ingot");
    go.transform().SetPosition(at);
    auto& trigger = go.AddComponent<engine::SphereCollider>();
    // As a trigger it reports the overlap instead of pushing the other body away.
    trigger.isTrigger = true;
    auto& i = go.AddComponent<GoldDigger::GoldIngot>();
    i.body = &go.AddComponent<engine::Rigidbody>();
    i.body->useGravity = false;
    // With no gravity and no force the ingot stays where it was put, so only its position decides
    // what it touches.
    i.force = 0;
    i.cost = cost;
    return i;
  }
};

TEST_F(Ingots, AnIngotPaysOnceWhenTheHeroTouchesIt) {
  Begin(0);
  auto& hero = world.CreateGameObject("Hero");
  hero.SetTag("Player");
  hero.transform().SetPosition({0, 0, 10});
  hero.AddComponent<engine::BoxCollider>();
  hero.AddComponent<engine::Rigidbody>().isKinematic = true;
  auto& other = world.CreateGameObject("Other");
  other.transform().SetPosition({5, 0, 0});
  other.AddComponent<engine::BoxCollider>();
  other.AddComponent<engine::Rigidbody>().isKinematic = true;
  engine::Ref<GoldDigger::GoldIngot> a(Ingot({5, 0, 0}, 3));
  engine::Ref<GoldDigger::GoldIngot> b(Ingot({0, 0, 10}, 4));
  Seconds(0.2f);
  EXPECT_TRUE(a) << "touching another object pays nothing";
  EXPECT_FALSE(b);
  // Only the hero's ingot pays its 4; the 3 of the other stays out of the wallet.
  EXPECT_EQ(money->Money, 4);
}

TEST_F(Ingots, AnIngotThatFallsOffTheWorldIsRemovedBelowMinusTwenty) {
  Begin(0);
  engine::Ref<GoldDigger::GoldIngot> low(Ingot({0, -19, 0}, 1));
  // Placed 50 units away so the two cannot touch; -20.5 is past the limit of -20 while -19 is not.
  // The removal pays nothing.
  engine::Ref<GoldDigger::GoldIngot> lower(Ingot({50, -20.5f, 0}, 1));
  Frames(2);
  EXPECT_TRUE(low);
  EXPECT_FALSE(lower);
  EXPECT_EQ(money->Money, 0);
}

}  // namespace
}  // namespace armytest
