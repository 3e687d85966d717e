// Group upgrade pads and window, the bonus window, and the outline of the group on the pad.
#include <set>

#include "ArmyWorld.h"
#include "economy/BonusUI.h"
#include "flow/UpgradeReward.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "presentation/OutlineObj.h"
#include "presentation/OutlineSystem.h"

namespace armytest {
namespace {

// The fixture wires the upgrade window, the bonus window, a camera with the outline system and a
// hero tagged Player by hand, and the tests then call the handlers that play would call. A pad's
// OnTriggerEnter opens the price window for its spawner, Upgrade or UpgradeRewardUI raises the
// group, and the bonus window that follows holds time at 0 until one offer is taken. The wallet,
// the saved prefs, UpgradeZone::actives and the reward handler are shared by these steps, so their
// order within a test matters.
class Upgrades : public ArmyWorld {
 protected:
  void SetUp() override {
    ArmyWorld::SetUp();
    auto& camGo = world.CreateGameObject("Camera");
    camera = &camGo.AddComponent<engine::Camera>();
    camGo.AddComponent<OutlineSystem>();
    MakeUpgradeWindow();
    MakeBonusWindow();
    hero = &world.CreateGameObject("Hero");
    hero->SetTag("Player");
    heroBody = &hero->AddComponent<engine::BoxCollider>();
    UpgradeReward::handler = nullptr;
    Frames(2);  // zones switched on; the wallet loads
  }
  void TearDown() override {
    // The handler is static and outlives the test; one test's lambda captures a local vector by
    // reference, which would dangle if it stayed set.
    UpgradeReward::handler = nullptr;
    ArmyWorld::TearDown();
  }
  void MakeUpgradeWindow() {
    auto& go = prices->gameObject();
    prices->window = &Marker(go, "Window");
    prices->rewardWindow = &Marker(go, "Reward");
    prices->cover = &Marker(go, "Cover");
    prices->unitsText = &Label(go, "Units");
    prices->cost = &Label(go, "Cost");
    prices->nextText = &Label(go, "Next");
    prices->costObj = &Marker(go, "CostObj");
    prices->maxObj = &Marker(go, "MaxObj");
    // Starts closed, so a test that finds it active knows a pad opened it.
    prices->window->SetActive(false);
  }
  void MakeBonusWindow() {
    auto& go = world.CreateGameObject("BonusWindow");
    // The object stays inactive until its window and all five rows are filled in, so BonusUI is
    // not switched on half wired.
    go.SetActive(false);
    bonusUI = &go.AddComponent<BonusUI>();
    bonusUI->window = &Marker(go, "Window");
    bonusUI->window->SetActive(false);
    for (TypeBonus b : {TypeBonus::SpeedUp, TypeBonus::HealthUp, TypeBonus::DoubleBullet,
                        TypeBonus::DamageUp, TypeBonus::FireRateUp}) {
      auto& buttonGo = Marker(go, "Offer");
      // Offered() counts active buttons, so one left active here would pass for an offer.
      buttonGo.SetActive(false);
      bonusUI->upgrades.push_back({b, &buttonGo.AddComponent<engine::Button>()});
    }
    go.SetActive(true);
  }
  /// A spawner of the base zone with its outline and a pad below it.
  UpgradeZone& Pad(UnitSpawner& group) {
    auto& mesh = group.gameObject().AddComponent<engine::MeshRenderer>();
    (void)mesh;
    auto& outline = group.gameObject().AddComponent<OutlineObj>();
    // Off at first, so that an enabled outline can only be the pad's doing.
    outline.SetEnabled(false);
    // Being a child of the spawner is the only link to its group that the pad is given here.
    return world.CreateGameObject("Pad", &group.transform()).AddComponent<UpgradeZone>();
  }
  // Reads the offers from the buttons' active state, which is what a player would see, and gives
  // an empty set when nothing is offered.
  std::set<TypeBonus> Offered() const {
    std::set<TypeBonus> out;
    for (const ButtonType& row : bonusUI->upgrades)
      if (row.button->gameObject().activeSelf()) out.insert(row.type);
    return out;
  }
  // Takes the first visible offer in row order through its own handler, then returns, because one
  // choice ends the offer. With HealthUp and DamageUp shown it takes HealthUp; with nothing shown
  // it does nothing.
  void CloseBonusWindow() {
    for (const ButtonType& row : bonusUI->upgrades) {
      if (!row.button->gameObject().activeSelf()) continue;
      switch (row.type) {
        case TypeBonus::SpeedUp:
          bonusUI->SpeedUpUI();
          break;
        case TypeBonus::HealthUp:
          bonusUI->HealthUpUI();
          break;
        case TypeBonus::DoubleBullet:
          bonusUI->DoubleUpUI();
          break;
        case TypeBonus::DamageUp:
          bonusUI->DamgeUpUI();
          break;
        case TypeBonus::FireRateUp:
          bonusUI->FireRateUpUI();
          break;
      }
      return;
    }
  }
  engine::Camera* camera = nullptr;
  BonusUI* bonusUI = nullptr;
  engine::GameObject* hero = nullptr;
  engine::BoxCollider* heroBody = nullptr;
};

TEST_F(Upgrades, APaidUpgradeTakesThePriceRaisesTheGroupAndOpensTheBonusWindowPaused) {
  auto& s = Spawner(*base, TypeArmy::Pistol, 0, {1, 2, 3});
  auto& pad = Pad(s);
  Frames(1);
  // Enough for the first price of 100; the 150 left over falls short of the next price, 200.
  money->AddMoney(250);
  pad.OnTriggerEnter(*heroBody);
  EXPECT_TRUE(prices->window->activeSelf());
  // Level 0 of {1, 2, 3} fields one unit, and the next level fields two.
  EXPECT_EQ(prices->unitsText->text, "1");
  EXPECT_EQ(prices->nextText->text, "2");
  EXPECT_EQ(prices->cost->text, "100");
  EXPECT_FALSE(prices->cover->activeSelf());
  prices->Upgrade(true);
  EXPECT_EQ(s.GroupLevel(), 1);
  // The level is saved as well; other tests write such a key to start a group at a higher level.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Pistol00"), 1);
  EXPECT_EQ(money->Money, 150);
  EXPECT_EQ(prices->cost->text, "200") << "the money change refreshed the open window";
  EXPECT_TRUE(bonusUI->window->activeSelf());
  EXPECT_EQ(Offered().size(), 2u);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  CloseBonusWindow();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(Offered().empty());
  EXPECT_FALSE(bonusUI->window->activeSelf());
  EXPECT_NE(static_cast<int>(s.Bonuses()->types), 0) << "the choice went to the group's set";
}

TEST_F(Upgrades, ShortOfMoneyTheRewardedOfferUpgradesForFree) {
  auto& s = Spawner(*base, TypeArmy::AK, 1, {1, 2, 3});
  auto& pad = Pad(s);
  Frames(1);
  // Adds the difference, so the balance is exactly 100 whatever the wallet held. The price of 120
  // set below is then 20 out of reach.
  money->AddMoney(100 - money->Money);
  prices->costs[static_cast<size_t>(TypeArmy::AK)].costs = {120, 200, 300};
  std::vector<std::string> placements;
  // Plays the part of a rewarded advert that succeeds at once: ok() runs inside the request, so
  // the upgrade is done by the time UpgradeRewardUI returns.
  UpgradeReward::handler = [&](const std::string& placement, UpgradeReward::Success ok) {
    placements.push_back(placement);
    ok();
  };
  pad.OnTriggerEnter(*heroBody);
  EXPECT_TRUE(prices->cover->activeSelf());
  EXPECT_TRUE(prices->rewardWindow->activeSelf());
  prices->Upgrade(true);
  EXPECT_EQ(s.GroupLevel(), 0) << "the buy button cannot pay";
  prices->UpgradeRewardUI();
  EXPECT_EQ(placements, std::vector<std::string>{"upgrade"});
  EXPECT_EQ(s.GroupLevel(), 1);
  // The same 100 as before: the rewarded path charges nothing.
  EXPECT_EQ(money->Money, 100);
  EXPECT_TRUE(bonusUI->window->activeSelf());
}

TEST_F(Upgrades, AtTheMaximumBothBuyPathsAreIgnored) {
  // Saved before the spawner is made, so the group comes up at level 4, the last index of its five
  // unit counts.
  engine::PlayerPrefs::SetInt("Tanks00", 4);
  auto& s = Spawner(*base, TypeArmy::Tanks, 0, {1, 2, 3, 4, 5});
  auto& pad = Pad(s);
  Frames(1);
  // With ample money and a handler that always grants the reward, only the maximum itself can stop
  // the two paths.
  money->AddMoney(100000);
  UpgradeReward::handler = [](const std::string&, UpgradeReward::Success ok) { ok(); };
  pad.OnTriggerEnter(*heroBody);
  EXPECT_TRUE(prices->isNoUpgradable);
  EXPECT_FALSE(prices->costObj->activeSelf());
  EXPECT_TRUE(prices->maxObj->activeSelf());
  EXPECT_FALSE(prices->cover->activeSelf());
  EXPECT_FALSE(prices->rewardWindow->activeSelf());
  prices->Upgrade(true);
  prices->UpgradeRewardUI();
  EXPECT_EQ(s.GroupLevel(), 4);
  EXPECT_EQ(money->Money, 100000);
  EXPECT_FALSE(bonusUI->window->activeSelf());
}

TEST_F(Upgrades, ALevelWithoutAPriceCannotBeBought) {
  // A single price pays for the step from level 0 to 1. The group starts at level 1 and still has
  // a third unit count, so it is the missing second price that ends the upgrades.
  prices->costs[static_cast<size_t>(TypeArmy::Cars)].costs = {100};
  engine::PlayerPrefs::SetInt("Cars00", 1);
  auto& s = Spawner(*base, TypeArmy::Cars, 0, {1, 2, 3});
  auto& pad = Pad(s);
  Frames(1);
  money->AddMoney(1000);
  pad.OnTriggerEnter(*heroBody);
  EXPECT_TRUE(prices->isNoUpgradable);
  prices->Upgrade(true);
  EXPECT_EQ(s.GroupLevel(), 1);
  EXPECT_EQ(money->Money, 1000);
}

TEST_F(Upgrades, OverlappingPadsKeepTheWindowOpenUntilTheHeroLeavesTheLast) {
  auto& a = Spawner(*base, TypeArmy::Pistol, 0, {1, 2});
  auto& b = Spawner(*base, TypeArmy::Pistol, 1, {1, 2});
  auto& padA = Pad(a);
  auto& padB = Pad(b);
  Frames(1);
  auto* outlineA = a.GetComponent<OutlineObj>();
  auto* outlineB = b.GetComponent<OutlineObj>();
  padA.OnTriggerEnter(*heroBody);
  EXPECT_TRUE(outlineA->enabled());
  // The hero now stands on both pads: the count is 2 and the window has moved on to the second
  // group.
  padB.OnTriggerEnter(*heroBody);
  EXPECT_EQ(UpgradeZone::actives, 2);
  // Leaving the first pad lowers the count to 1, so the window must stay open and keep showing b,
  // while only a's outline goes off.
  padA.OnTriggerExit(*heroBody);
  EXPECT_TRUE(prices->window->activeSelf());
  EXPECT_EQ(prices->spawner(), &b);
  EXPECT_FALSE(outlineA->enabled());
  EXPECT_TRUE(outlineB->enabled());
  padB.OnTriggerExit(*heroBody);
  EXPECT_FALSE(prices->window->activeSelf());
  EXPECT_EQ(UpgradeZone::actives, 0);
}

TEST_F(Upgrades, AHostileZonePadOrAnotherVisitorDoesNothing) {
  auto& s = Spawner(*front, TypeArmy::Pistol, 0, {1, 2});
  auto& pad = Pad(s);
  // Has a body like the hero's but no Player tag.
  auto& stranger = world.CreateGameObject("Stranger").AddComponent<engine::BoxCollider>();
  Frames(1);
  pad.OnTriggerEnter(*heroBody);
  pad.OnTriggerEnter(stranger);
  EXPECT_EQ(UpgradeZone::actives, 0);
  EXPECT_FALSE(prices->window->activeSelf());
  EXPECT_FALSE(s.GetComponent<OutlineObj>()->enabled());
}

TEST_F(Upgrades, AClosedWindowNoLongerFollowsMoneyAndLeavesNoListenerBehind) {
  auto& s = Spawner(*base, TypeArmy::Pistol, 0, {1, 2});
  auto& pad = Pad(s);
  Frames(1);
  // Taken before the first opening, so a listener left behind by any of the 20 rounds would push
  // the count above it.
  size_t before = MoneyUI::MoneyChanged().listenerCount();
  for (int i = 0; i < 20; ++i) {
    pad.OnTriggerEnter(*heroBody);
    pad.OnTriggerExit(*heroBody);
  }
  EXPECT_LE(MoneyUI::MoneyChanged().listenerCount(), before);
  // The cover is hidden by hand and the wallet emptied. A window still listening would find the
  // price out of reach and show the cover again.
  prices->cover->SetActive(false);
  money->AddMoney(-money->Money);
  EXPECT_FALSE(prices->cover->activeSelf()) << "no refresh after closing";
}

// The same fixture under its own suite name. These tests call Show on a bare bonus set, so no pad,
// spawner or price takes part.
class BonusDraw : public Upgrades {};

TEST_F(BonusDraw, TheDrawNeverOffersATakenBonusAndOffersWhatIsLeft) {
  // Two offers are shown as long as two are left: with none taken there are five to draw from,
  // with two taken three, and with four taken only FireRateUp remains, so one is offered.
  struct Case {
    TypeBonus taken;
    size_t offered;
  } cases[] = {
      {TypeBonus{}, 2},
      {TypeBonus::DoubleBullet | TypeBonus::DamageUp, 2},
      {TypeBonus::SpeedUp | TypeBonus::HealthUp | TypeBonus::DoubleBullet | TypeBonus::DamageUp,
       1}};
  auto& set = world.CreateGameObject("Set").AddComponent<Bonuses::SpawnerBonuses>();
  for (const Case& c : cases) {
    // Repeated because a single draw could avoid a taken bonus by luck.
    for (int draw = 0; draw < 30; ++draw) {
      // Set again for each draw, since closing the window adds the chosen bonus to the set.
      set.types = c.taken;
      bonusUI->Show(set);
      auto offered = Offered();
      EXPECT_EQ(offered.size(), c.offered);
      for (TypeBonus b : offered) EXPECT_FALSE(HasFlag(c.taken, b));
      EXPECT_EQ(engine::Time::timeScale(), 0);
      CloseBonusWindow();
    }
  }
}

TEST_F(BonusDraw, WithEveryBonusTakenNoWindowOpensAndTheGameRunsOn) {
  auto& set = world.CreateGameObject("Set").AddComponent<Bonuses::SpawnerBonuses>();
  set.types = TypeBonus::SpeedUp | TypeBonus::HealthUp | TypeBonus::DoubleBullet |
              TypeBonus::DamageUp | TypeBonus::FireRateUp;
  // With nothing to offer, an opened window would freeze the game and have no button to end it.
  bonusUI->Show(set);
  EXPECT_FALSE(bonusUI->window->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(BonusDraw, AChosenBonusIsAddedOnceAndNeverOfferedAgainToThatGroup) {
  auto& set = world.CreateGameObject("Set").AddComponent<Bonuses::SpawnerBonuses>();
  set.healthUp = 5;
  // HealthUp may not be among the two offers of a round, so rounds repeat until it is taken; the
  // limit keeps a broken draw from looping forever.
  for (int round = 0; round < 40 && !HasFlag(set.types, TypeBonus::HealthUp); ++round) {
    bonusUI->Show(set);
    if (Offered().count(TypeBonus::HealthUp))
      bonusUI->HealthUpUI();
    else
      CloseBonusWindow();
    // Forgets any other choice, so each round draws from all five again and the loop ends with
    // HealthUp as the only bonus taken.
    set.types = HasFlag(set.types, TypeBonus::HealthUp) ? TypeBonus::HealthUp : TypeBonus{};
  }
  ASSERT_TRUE(HasFlag(set.types, TypeBonus::HealthUp));
  // The configured healthUp of 5 was added once; a second addition would give 10.
  EXPECT_EQ(set.HealthUp, 5);
  // The set is not reset here. The first four rounds use up the other four bonuses, and the
  // remaining rounds check that a full set offers nothing.
  for (int i = 0; i < 20; ++i) {
    bonusUI->Show(set);
    EXPECT_EQ(Offered().count(TypeBonus::HealthUp), 0u);
    CloseBonusWindow();
  }
}

class Outlines : public Upgrades {
 protected:
  // Makes an outlined object without a spawner or pad. It starts disabled, so the test decides
  // when it joins the system and can set colour and width first.
  OutlineObj& Outlined(const std::string& name) {
    auto& go = world.CreateGameObject(name);
    go.AddComponent<engine::MeshRenderer>();
    auto& o = go.AddComponent<OutlineObj>();
    o.SetEnabled(false);
    return o;
  }
  // The tests judge the outline system by what it has attached to the camera at this event.
  std::vector<engine::CommandBufferPtr> Lists() const {
    return camera->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque);
  }
};

TEST_F(Outlines, EveryOutlineDrawComesBeforeEveryClearDraw) {
  auto& a = Outlined("A");
  auto& b = Outlined("B");
  a.color = engine::Color(1, 0, 0, 1);
  a.outlineWidth = 3;
  a.SetEnabled(true);
  b.SetEnabled(true);
  auto lists = Lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->name, "Outline Buffer");
  const auto& cmds = lists[0]->commands();
  // Two outlines with two passes each give four draws, grouped by pass: write A, write B, clear,
  // clear. Grouping by object would put A's clear ahead of B's write.
  ASSERT_EQ(cmds.size(), 4u);
  auto* system = OutlineSystem::Instance.get();
  EXPECT_EQ(cmds[0].material, system->writePass);
  EXPECT_EQ(cmds[1].material, system->writePass);
  EXPECT_EQ(cmds[2].material, system->clearPass);
  EXPECT_EQ(cmds[3].material, system->clearPass);
  EXPECT_EQ(a.render()->propertyBlock().GetColor("_ColorOut"), engine::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(a.render()->propertyBlock().GetFloat("_OutWidth"), 3);
}

TEST_F(Outlines, ReEnablingKeepsOneEntryAndAnEmptySetStillAttachesAList) {
  auto& a = Outlined("A");
  a.SetEnabled(true);
  // A second Add of an outline that enabling has already listed.
  OutlineSystem::Instance->Add(a);
  EXPECT_EQ(OutlineSystem::Instance->outlines.size(), 1u);
  a.SetEnabled(false);
  // The last outline has left, yet a list stays attached, holding no commands.
  auto lists = Lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->sizeInCommands(), 0u);
}

TEST_F(Outlines, AnOutlineWhoseRendererIsGoneIsSkipped) {
  auto& a = Outlined("A");
  auto& b = Outlined("B");
  a.SetEnabled(true);
  b.SetEnabled(true);
  // Only the renderer goes; the OutlineObj stays enabled, and the frame that follows lets the
  // removal take effect.
  world.Destroy(*a.render());
  Frames(1);
  // Adding b again makes the system rebuild its list, which now holds b's write and clear draws
  // alone.
  OutlineSystem::Instance->Add(b);
  EXPECT_EQ(Lists()[0]->sizeInCommands(), 2u);
}

TEST_F(Outlines, DisablingTheSystemDetachesItsListUntilTheNextChange) {
  auto& a = Outlined("A");
  a.SetEnabled(true);
  OutlineSystem::Instance->SetEnabled(false);
  EXPECT_TRUE(Lists().empty());
  // Switching the system back on attaches nothing by itself; the list returns when an outline next
  // joins or leaves, as a does below.
  OutlineSystem::Instance->SetEnabled(true);
  EXPECT_TRUE(Lists().empty());
  a.SetEnabled(false);
  EXPECT_EQ(Lists().size(), 1u);
}

}  // namespace
}  // namespace armytest
