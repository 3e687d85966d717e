// Unit spawners and the stored group levels they share with cannons.
#include "ArmyWorld.h"

namespace armytest {
namespace {

// Checks how spawners send out waves, how they store and read their group level, and when their
// pad marker shows. A level picks an entry of the spawner's table, which gives the size of a
// friendly wave; hostile zones use enemyLevel instead. SpawnCrips starts a wave whose units arrive
// over several frames, so tests step time before counting them. Cannons appear as well because
// their levels are stored and read under the same limits.
class Spawners : public ArmyWorld {
 protected:
  void SetUp() override {
    ArmyWorld::SetUp();
    Frames(1);  // the chain switches its zones on and tells them their sides
  }
  std::vector<UnitController*> UnitsNow() { return Live<UnitController>(); }
};

TEST_F(Spawners, StoredKeysAreTypeNameZoneAndNumber) {
  struct Case {
    TypeArmy type;
    int zone, id;
    // The parts are joined without a separator: Cars, zone 12 and number 0 give Cars120.
    const char* key;
  } cases[] = {{TypeArmy::Cars, 12, 0, "Cars120"},
               {TypeArmy::AK, 5, 2, "AK52"},
               {TypeArmy::Shootgun, 0, 1, "Shootgun01"},
               {TypeArmy::Snimper, 3, 0, "Snimper30"}};
  for (const Case& c : cases) {
    auto& s = Spawner(OwnZone("Z", true, c.zone), c.type, c.id, {1, 2});
    Frames(1);
    EXPECT_EQ(s.IDstr(), c.key);
    // Raises the level from 0 to 1 and writes it at once under the key.
    s.UpgradeGroup();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key), 1);
  }
  auto& cannon = Cannon(OwnZone("Z", true, 3));
  // Placed in the same zone as the first; a cannon's key has no number to tell the two apart.
  auto& second = Cannon(*cannon.GetComponentInParent<Level>());
  Frames(1);
  EXPECT_EQ(cannon.IDstr(), "Pushka3");
  EXPECT_EQ(second.IDstr(), "Pushka3") << "cannons of one zone share their key";
}

TEST_F(Spawners, TheStoredLevelIsReadWithinTheTableAndZoneEightStartsAtZero) {
  struct Case {
    int zone, stored, expected;
    const char* why;
  } cases[] = {{5, 1, 1, "a level inside the table"},
               {5, 9, 2, "past the table: its highest level"},
               {5, -3, 0, "negative: level 0"},
               {8, 2, 0, "zone 8 starts at 0 whatever is stored"}};
  for (const Case& c : cases) {
    // Stored before the spawner and the cannon exist, because they read the level when they start.
    engine::PlayerPrefs::SetInt("AK" + std::to_string(c.zone) + "0", c.stored);
    engine::PlayerPrefs::SetInt("Pushka" + std::to_string(c.zone), c.stored);
    Level& zone = OwnZone("Z", true, c.zone);
    // Three entries make 2 the highest level, so 9 becomes 2 and -3 becomes 0.
    auto& s = Spawner(zone, TypeArmy::AK, 0, {1, 2, 3});
    auto& cannon = Cannon(zone);
    Frames(1);
    EXPECT_EQ(s.GroupLevel(), c.expected) << c.why;
    EXPECT_EQ(cannon.GroupLevel(), c.expected) << c.why;
    EXPECT_GE(s.WaveSize(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AK" + std::to_string(c.zone) + "0"), c.stored)
        << "the stored value stays until the next upgrade writes it";
  }
}

TEST_F(Spawners, AFriendlyWaveHoldsTheLevelsEntryOfUnitsTenthOfASecondApart) {
  // At level 0 the first entry applies, so the wave holds 3 units.
  auto& s = Spawner(*base, TypeArmy::Pistol, 0, {3, 5});
  Frames(2);
  s.SpawnCrips();
  EXPECT_EQ(UnitsNow().size(), 1u) << "the first unit comes at once";
  // Four frames are 0.08 s, still short of the 0.1 s gap; the two after them pass it at 0.12 s.
  Frames(4);
  EXPECT_EQ(UnitsNow().size(), 1u);
  Frames(2);
  EXPECT_EQ(UnitsNow().size(), 2u) << "the next one 0.1 s later";
  // Leaves ample time for a fourth unit, so the count of 3 also shows that the wave has ended.
  Seconds(0.5f);
  auto units = UnitsNow();
  ASSERT_EQ(units.size(), 3u);
  for (auto* u : units) {
    EXPECT_FALSE(u->isEnemy);
    EXPECT_EQ(u->Bonuses.get(), s.Bonuses());
    EXPECT_EQ(u->transform().position(), s.spawnPoint->position());
  }
  EXPECT_EQ(s.liveUnits.size(), 3u);
}

TEST_F(Spawners, AHostileWaveHoldsEnemyLevelHostileUnits) {
  auto& s = Spawner(*front, TypeArmy::Pistol, 0, {5});
  // Differs from the table's 5, so two units prove which number a hostile wave uses.
  s.enemyLevel = 2;
  Frames(2);
  s.SpawnCrips();
  Seconds(1);
  auto units = UnitsNow();
  ASSERT_EQ(units.size(), 2u);
  for (auto* u : units) EXPECT_TRUE(u->isEnemy);
}

TEST_F(Spawners, TheWaveSizeIsReadBeforeEachUnit) {
  auto& s = Spawner(*base, TypeArmy::Pistol, 0, {2, 4});
  Frames(2);
  s.SpawnCrips();
  Frames(1);
  // Comes after the first unit: the wave began with a size of 2, and the units still to come are
  // measured against the new 4.
  s.UpgradeGroup();
  Seconds(1);
  EXPECT_EQ(UnitsNow().size(), 4u) << "a raise during the wave lengthens it";
}

TEST_F(Spawners, AFallenTowerSuspendsHostileZoneSpawnersUntilTheirZoneIsCaptured) {
  auto& hostile = Spawner(*front, TypeArmy::Pistol, 0, {1});
  auto& friendly = Spawner(*base, TypeArmy::Pistol, 1, {1});
  Frames(2);
  Level::levelCanEnded().Invoke();
  EXPECT_TRUE(hostile.stopedSpawn);
  EXPECT_FALSE(friendly.stopedSpawn) << "a zone friendly from its start never subscribes";
  // A suspended spawner ignores even a direct call.
  hostile.SpawnCrips();
  Seconds(0.5f);
  EXPECT_EQ(UnitsNow().size(), 0u);
  // The capture notice lifts the suspension and switches on the friendly parts.
  front->changeState.Invoke(true);
  EXPECT_FALSE(hostile.stopedSpawn);
  EXPECT_TRUE(hostile.friendStuff->activeSelf());
}

TEST_F(Spawners, UnitDeathsLeaveTheLiveList) {
  auto& s = Spawner(*base, TypeArmy::Pistol, 0, {2});
  Frames(2);
  s.SpawnCrips();
  Seconds(0.5f);
  ASSERT_EQ(s.liveUnits.size(), 2u);
  s.liveUnits[0]->TakeDamageIn(nullptr, 100);
  // A killed unit reports its death one second after the blow, and only then leaves the list.
  Seconds(1.1f);
  EXPECT_EQ(s.liveUnits.size(), 1u);
}

TEST_F(Spawners, ThePadMarkerShowsTheNextPriceAndHidesAtTheMaximum) {
  // The price at index n buys the step from level n to n + 1, so two prices match the three table
  // entries below.
  prices->costs[static_cast<size_t>(TypeArmy::Tanks)].costs = {150, 250};
  auto& s = Spawner(*base, TypeArmy::Tanks, 0, {1, 2, 3});
  Frames(2);
  s.CheckMoney(149);
  EXPECT_FALSE(s.arrow->activeSelf());
  EXPECT_EQ(s.costText->text, "150$");
  s.CheckMoney(150);
  EXPECT_TRUE(s.arrow->activeSelf()) << "exactly the price is enough";
  s.UpgradeGroup();
  // The marker is refreshed by CheckMoney, so it is called again after each upgrade.
  s.CheckMoney(1000);
  EXPECT_EQ(s.costText->text, "250$");
  s.UpgradeGroup();
  s.CheckMoney(1000);
  EXPECT_FALSE(s.arrow->activeSelf()) << "at the maximum whatever the money";
  EXPECT_EQ(s.costText->text, "250$") << "the text keeps its last value";
}

TEST_F(Spawners, ALevelWithoutAPriceCountsAsNotPurchasable) {
  prices->costs[static_cast<size_t>(TypeArmy::Bazooka)].costs = {};
  auto& s = Spawner(*base, TypeArmy::Bazooka, 0, {1, 2});
  Frames(2);
  // Switched on by hand, so the check proves that CheckMoney hides it.
  s.arrow->SetActive(true);
  s.CheckMoney(1000000);
  EXPECT_FALSE(s.arrow->activeSelf());
  prices->costs.resize(3);  // no row at all for the type
  s.CheckMoney(1000000);
  EXPECT_FALSE(s.arrow->activeSelf());
}

TEST_F(Spawners, AHostileZonePadShowsNothing) {
  auto& s = Spawner(*front, TypeArmy::Pistol, 0, {1, 2});
  Frames(2);
  s.arrow->SetActive(false);
  // So large a sum rules out a lack of money as the reason for the hidden marker.
  s.CheckMoney(1000000);
  EXPECT_FALSE(s.arrow->activeSelf());
  EXPECT_EQ(s.costText->text, "");
}

TEST_F(Spawners, MoneyChangesReachThePadMarker) {
  auto& s = Spawner(*base, TypeArmy::Pistol, 0, {1, 2});
  Frames(2);
  // No direct CheckMoney here: the wallet's own change notice has to reach the spawner.
  money->AddMoney(100);
  Frames(1);
  EXPECT_TRUE(s.arrow->activeSelf());
  EXPECT_EQ(s.costText->text, "100$");
}

}  // namespace
}  // namespace armytest
