// Money and gems: stored on every change, shown, announced, and loaded one frame after start
// without losing an add that comes before the load.
#include <gtest/gtest.h>

#include "hero/HeroWorld.h"
#include "hero/ZoneScene.h"
#include "platform/input/Input.h"
#include "platform/serialization/SceneLoader.h"
#include "upgrades/PlayerUpgradeZone.h"

using engine::PlayerPrefs;
using herotest::HeroWorld;

namespace {
/// Listens to both class-wide wallet Events for the length of a test.
struct Heard {
  // Values are kept in order of arrival, so comparing a whole vector checks both the amounts and
  // how many announcements were made.
  std::vector<int> money, gems;
  engine::GameObject* owner;
  // The callbacks capture this, so a Heard must stay at its address and outlive the last
  // announcement it can receive. The behaviour on the new object is what the subscriptions are
  // registered under.
  explicit Heard(engine::World& w) : owner(&w.CreateGameObject("Listener")) {
    auto* o = &owner->AddComponent<engine::Behaviour>();
    MoneyUI::MoneyChanged().AddListener(o, "Heard", [this](int m) { money.push_back(m); });
    GemsUI::GemsChanged().AddListener(o, "Heard", [this](int g) { gems.push_back(g); });
  }
};
}  // namespace

TEST_F(HeroWorld, AFreshInstallShowsAndAnnouncesZeroOneFrameAfterStart) {
  Build();
  Heard heard(world);
  Frames(1);
  EXPECT_TRUE(heard.money.empty()) << "not loaded at start";
  EXPECT_EQ(money->moneyText->text, "");
  Frames(1);
  EXPECT_EQ(heard.money, std::vector<int>{0});
  EXPECT_EQ(heard.gems, std::vector<int>{0});
  EXPECT_EQ(money->moneyText->text, "0");
  EXPECT_EQ(gems->gemsText->text, "0");
  Frames(5);
  EXPECT_EQ(heard.money.size(), 1u) << "loaded once";
}

TEST_F(HeroWorld, AStoredAmountReachesAListenerOneFrameAfterItsStart) {
  PlayerPrefs::SetInt("Moneys", 250);
  PlayerPrefs::SetInt("Gems", 40);
  Build();
  Heard heard(world);
  Frames(2);
  EXPECT_EQ(heard.money, std::vector<int>{250});
  EXPECT_EQ(money->Money, 250);
  EXPECT_EQ(money->moneyText->text, "250");
  EXPECT_EQ(gems->Gems, 40);
}

TEST_F(HeroWorld, PayingStoresShowsAndAnnouncesTheNewAmount) {
  PlayerPrefs::SetInt("Moneys", 100);
  PlayerPrefs::SetInt("Gems", 40);
  Build();
  Frames(2);
  // The listener is created after the two frames that load the wallets, so the announcements of
  // the load are not recorded and only those of the payments are.
  Heard heard(world);
  money->RemoveMoney(30);
  // A negative add is a payment: 40 - 25 leaves 15, stored and announced in the same way as a
  // removal.
  gems->AddGems(-25);
  EXPECT_EQ(money->Money, 70);
  EXPECT_EQ(PlayerPrefs::GetInt("Moneys"), 70);
  EXPECT_EQ(heard.money, std::vector<int>{70});
  EXPECT_EQ(gems->Gems, 15);
  EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 15);
  EXPECT_EQ(heard.gems, std::vector<int>{15});
  gems->RemoveGems(20);
  EXPECT_EQ(gems->Gems, -5) << "no lower bound: callers check before paying";
  EXPECT_EQ(gems->gemsText->text, "-5");
}

// The early add has to count from the stored 250 and not from an empty wallet, which gives 350.
// The add and the later load together make exactly one announcement, and it carries the sum.
TEST_F(HeroWorld, AnAddBeforeTheLoadKeepsTheStoredAmount) {
  PlayerPrefs::SetInt("Moneys", 250);
  Build();
  Heard heard(world);
  money->AddMoney(100);  // before the wallet's start
  EXPECT_EQ(money->Money, 350);
  Frames(3);
  EXPECT_EQ(money->Money, 350) << "the load does not add the stored amount a second time";
  EXPECT_EQ(PlayerPrefs::GetInt("Moneys"), 350);
  EXPECT_EQ(heard.money, std::vector<int>{350});
}

// The key adds 100 money and 15 gems, so 250 becomes 350 and 5 becomes 20. It is pressed before
// the first frame, so the grant meets wallets that have not loaded yet.
TEST_F(HeroWorld, KeyAInTheFirstFrameAddsToTheStoredWallets) {
  PlayerPrefs::SetInt("Moneys", 250);
  PlayerPrefs::SetInt("Gems", 5);
  Build();
  world.CreateGameObject("Chain").AddComponent<GameManager>();
  world.input().KeyDown(engine::KeyCode::A);
  Frames(3);
  EXPECT_EQ(money->Money, 350);
  EXPECT_EQ(gems->Gems, 20);
  EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 20);
}

namespace {
/// The hero zone fixture loaded, not yet ticked: the zones start in the frame after the
/// manager switches them on, so their pads subscribe a frame after the wallets' start.
class FirstFrame : public herotest::GameTest {
 protected:
  // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to stay
  // void.
  void Load() {
    auto r = engine::SceneLoader::LoadFile(world, herotest::FixturePath("hero_zone.json"));
    ASSERT_TRUE(r.ok()) << r.error;
  }
  // The path is followed without a check, so Load must have succeeded first.
  PlayerUpgradeZone& BasePad() {
    return *world.Find("Zones/Level0/Pad")->GetComponent<PlayerUpgradeZone>();
  }
};
}  // namespace

// The sum is 40 + 15 = 55 gems. The pad subscribes later than the wallets start, so the amount
// must still be announced after that point. No levels are stored, so the lower next price is 10,
// which 55 covers, and the arrow shows.
TEST_F(FirstFrame, KeyAInTheFirstFrameStillReachesThePadsThatStartAfterIt) {
  PlayerPrefs::SetInt("Gems", 40);
  Load();
  world.input().KeyDown(engine::KeyCode::A);
  Frames(3);
  EXPECT_EQ(GemsUI::Instance->Gems, 55);
  EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 55);
  PlayerUpgradeZone& pad = BasePad();
  EXPECT_EQ(pad.costText->text, "10 gems") << "the pad heard the summed amount";
  EXPECT_TRUE(pad.arrow->activeSelf());
}
