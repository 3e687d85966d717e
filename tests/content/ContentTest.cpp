// The game's own content (assets/): every file validates clean, the scene holds a complete
// chain of zones, and a player can win the first zone and go on to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"
#include "support/DumpQuery.h"

using nlohmann::json;
using support::FieldsOf;
using support::ObjectAt;

namespace {

const std::string kAssets = std::string(MARCHLINE_SOURCE_DIR) + "/assets";
const std::string kScene = kAssets + "/scenes/game.json";

// A missing or malformed file makes the parser throw, which fails the calling test instead of
// giving it empty data.
json ReadJson(const std::string& path) { return json::parse(std::ifstream(path)); }

/// Calls `visit` on every object below `o` (itself included) with its scene path.
void Walk(const json& o, const std::string& path,
          const std::function<void(const json&, const std::string&)>& visit) {
  // Parents are visited before their children. The caller chooses the starting path: with "" the
  // object itself is "" and its child "/Name". Every object needs a "children" array, even an
  // empty one, because a const lookup cannot add the key.
  visit(o, path);
  for (const json& c : o["children"]) Walk(c, path + "/" + c["name"].get<std::string>(), visit);
}

/// The objects below `o` carrying a component of `type`, by path.
std::map<std::string, const json*> WithComponent(const json& o, const std::string& type) {
  // Keys are relative to `o`, which itself appears as "" if it carries the type. Same-named
  // siblings share a path, so the later one replaces the earlier. The pointers lead into `o`,
  // which must outlive the map.
  std::map<std::string, const json*> found;
  Walk(o, "", [&](const json& x, const std::string& p) {
    if (FieldsOf(x, type)) found[p] = &x;
  });
  return found;
}

// Gives its tests the parsed scene as plain JSON, without starting the game. The zones are the
// children of the root object "Zones", kept in file order.
class GameScene : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the large scene is parsed a single time. The
  // tests share the result and must only read it.
  static void SetUpTestSuite() {
    scene_ = ReadJson(kScene);
    for (const json& o : scene_["objects"])
      if (o["name"] == "Zones")
        for (const json& z : o["children"]) zones_.push_back(z);
  }
  static const json& Root(const std::string& name) {
    for (const json& o : scene_["objects"])
      if (o["name"] == name) return o;
    // A static empty object gives the returned reference something lasting to point at, while
    // ADD_FAILURE marks the test as failed without ending it.
    static const json none = json::object();
    ADD_FAILURE() << "no /" << name;
    return none;
  }
  /// Zones the chain switches on: all but the last (it wraps after the second-to-last).
  static size_t Played() { return zones_.size() - 1; }
  static inline json scene_;
  static inline std::vector<json> zones_;
};

TEST(ContentFiles, TheSceneAndEveryTemplateValidateClean) {
  // Component types have to be registered before files that name them are validated.
  marchline::RegisterAllComponents();
  std::vector<std::string> files = {kScene};
  for (const auto& e : std::filesystem::directory_iterator(kAssets + "/prefabs"))
    if (e.path().extension() == ".json") files.push_back(e.path().string());
  // The scene is one of these, so at least 14 templates must be found. Without this floor, a
  // mostly empty folder would let the loop pass with little checked.
  ASSERT_GE(files.size(), 15u) << "unit, hero, boss, rewarded-unit and small templates";
  for (const std::string& f : files) {
    engine::LoadResult r = engine::SceneLoader::Validate(f);
    EXPECT_TRUE(r.ok()) << r.error;
    // front() is evaluated only when the expectation fails, which means the list has an entry, so
    // an empty list is never read.
    EXPECT_TRUE(r.emptyReferences.empty()) << f << ": " << r.emptyReferences.front();
    EXPECT_TRUE(r.setupFaults.empty()) << f << ": " << r.setupFaults.front();
  }
}

TEST(ContentFiles, OnlyWalkingMovementsNeedANavigationAgent) {
  marchline::RegisterAllComponents();
  // Both movers are written without any fields. The walking one must yield exactly one fault and
  // the aeroplane none, and the missing agent must be listed as a setup fault, not as an empty
  // reference.
  engine::LoadResult r = engine::SceneLoader::ValidateText(
      R"({"format": "marchline-prefab/1", "object": {"name": "Walker",
          "components": [{"type": "AgentMovement", "fields": {}}],
          "children": [{"name": "Plane", "components": [{"type": "AirPlaneMovement",
                                                          "fields": {}}]}]}})",
      "movers.json");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.emptyReferences.empty()) << r.emptyReferences.front();
  // Asserted rather than expected, because the next check reads the first entry.
  ASSERT_EQ(r.setupFaults.size(), 1u) << "the aeroplane flies without one";
  EXPECT_NE(r.setupFaults[0].find("/Walker: AgentMovement.agent: empty reference"),
            std::string::npos)
      << r.setupFaults[0];
}

TEST(ContentFiles, ValidateLeavesTheHerosCurrentGunToTheGame) {
  marchline::RegisterAllComponents();
  // No curGun: the gun selection fills it at start. checkerBox is left out as a control.
  engine::LoadResult r = engine::SceneLoader::ValidateText(
      R"({"format": "marchline-prefab/1", "object": {"name": "Hero",
          "components": [{"type": "PlayerShooting", "fields": {
              "main": null, "guns": [{"gun": "./Gun0", "damage": 5}]}}],
          "children": [{"name": "Gun0", "components": []}]}})",
      "hero.json");
  ASSERT_TRUE(r.ok()) << r.error;
  // Joining the lines lets one search cover the whole report. The absence of curGun means
  // something only because the same report does name checkerBox, which proves that this
  // component's references are examined.
  std::string all;
  for (const std::string& line : r.emptyReferences) all += line + "\n";
  EXPECT_EQ(all.find("curGun"), std::string::npos) << all;
  EXPECT_NE(all.find("PlayerShooting.checkerBox: empty reference"), std::string::npos) << all;
}

TEST_F(GameScene, TenZonesInPlayOrderAlongPlusZ) {
  ASSERT_EQ(zones_.size(), 10u);
  const json* gm = FieldsOf(Root("Managers"), "GameManager");
  ASSERT_NE(gm, nullptr);
  // The sizes must agree before the loop indexes both lists with the same k.
  ASSERT_EQ((*gm)["levels"].size(), zones_.size());
  // Lower than any zone, so the first one passes. After that each z must be strictly greater, and
  // two zones at the same z fail.
  float lastZ = -1e9f;
  for (size_t k = 0; k < zones_.size(); ++k) {
    // The manager's list has to follow the order of the zones in the scene, path by path, not
    // merely contain the same ones.
    EXPECT_EQ((*gm)["levels"][k], "/Zones/" + zones_[k]["name"].get<std::string>());
    EXPECT_FALSE(zones_[k]["active"]) << "the chain switches zones on itself";
    float z = zones_[k]["position"][2];
    EXPECT_GT(z, lastZ) << zones_[k]["name"];
    lastZ = z;
  }
}

TEST_F(GameScene, EveryZoneHasItsParts) {
  for (const json& zone : zones_) {
    std::string name = zone["name"];
    const json* level = FieldsOf(zone, "Level");
    ASSERT_NE(level, nullptr) << name;
    // A reference that is set is stored as a path string, so a null left in the scene fails here.
    for (const char* ref : {"frontBridge", "backBridge", "enemyTower", "friendlyTower",
                            "playerSpawnPoint", "minPoint"})
      EXPECT_TRUE((*level)[ref].is_string()) << name << " " << ref;
    for (const char* type : {"FlagTrigger", "BaseTrigger", "HideBridge", "PlayerUpgradeZone",
                             "GoldUpgradeZone", "DiggerGold"})
      EXPECT_FALSE(WithComponent(zone, type).empty()) << name << " has no " << type;
    auto towers = WithComponent(zone, "Tower");
    // Exactly two, read below by path: the towers must be direct children of the zone with exactly
    // these names, and the side each one is on must match its name.
    ASSERT_EQ(towers.size(), 2u) << name;
    EXPECT_EQ((*FieldsOf(*towers["/EnemyTower"], "Tower"))["isEnemy"], true) << name;
    EXPECT_EQ((*FieldsOf(*towers["/FriendlyTower"], "Tower"))["isEnemy"], false) << name;
    // Every army group has a pad below it.
    auto groups = WithComponent(zone, "UnitSpawner");
    auto cannons = WithComponent(zone, "Pooshka");
    // Spawners and cannons are merged into one map by path, so an object carrying both counts as
    // one group.
    groups.insert(cannons.begin(), cannons.end());
    EXPECT_FALSE(groups.empty()) << name;
    for (const auto& [path, g] : groups)
      EXPECT_FALSE(WithComponent(*g, "UpgradeZone").empty()) << name << path << " has no pad";
  }
}

TEST_F(GameScene, ThePlayedChainHoldsEveryArmyTypeBossesAndBothRewardedVehicles) {
  std::set<std::string> types;
  bool boss = false, walkBoss = false, tank = false, plane = false, miniBoss = false;
  // The last zone is left out, so a unit type or boss placed only there does not count as
  // something the player meets.
  for (size_t k = 0; k < Played(); ++k) {
    for (const auto& [p, g] : WithComponent(zones_[k], "UnitSpawner"))
      types.insert((*FieldsOf(*g, "UnitSpawner"))["typeArmy"]);
    // The key is spelled "TypeArmy" for this component but "typeArmy" for UnitSpawner. JSON keys
    // are case-sensitive, so the two cannot be swapped.
    for (const auto& [p, g] : WithComponent(zones_[k], "Pooshka"))
      types.insert((*FieldsOf(*g, "Pooshka"))["TypeArmy"]);
    bool hasBoss = !WithComponent(zones_[k], "Boss").empty();
    // The flags gather over all played zones: one zone with a boss is enough to keep `boss` true.
    boss |= hasBoss;
    walkBoss |= !WithComponent(zones_[k], "WalkBoss").empty();
    // Checked in one direction only: a zone with a Boss must be marked as a boss level, but a
    // marked zone without one is not reported.
    if (hasBoss) {
      EXPECT_EQ((*FieldsOf(zones_[k], "Level"))["IsBossLevel"], true);
    }
    for (const auto& [p, u] : WithComponent(zones_[k], "RewardUnit")) {
      tank |= FieldsOf(*u, "TankMovement") != nullptr;
      plane |= FieldsOf(*u, "AirPlaneMovement") != nullptr;
      EXPECT_FALSE(WithComponent(*u, "RewardTrigger").empty()) << p;
    }
    for (const auto& [p, u] : WithComponent(zones_[k], "UnitController"))
      miniBoss |= (*FieldsOf(*u, "UnitController"))["miniBoss"] == true;
  }
  // Compared as a whole set, so a missing type fails and so does a new one. Adding an army type to
  // the played zones means adding it here.
  EXPECT_EQ(types, (std::set<std::string>{"Pistol", "Shootgun", "AK", "Snimper", "Bazooka", "Cars",
                                          "Tanks", "Airplanes", "Pushka"}));
  EXPECT_TRUE(boss);
  EXPECT_TRUE(walkBoss);
  EXPECT_TRUE(tank);
  EXPECT_TRUE(plane);
  EXPECT_TRUE(miniBoss);
}

TEST_F(GameScene, EnemyTowersGrowStrongerAlongTheChain) {
  int last = 0;
  // Zone 0 is not looked at; the comparison starts with the tower of zone 1. Equal health in
  // neighbouring zones is accepted, a drop is not.
  for (size_t k = 1; k < zones_.size(); ++k) {
    const json& towers = zones_[k];
    // Stays 0 if the zone has no direct child named EnemyTower, which then fails against any
    // earlier tower with health.
    int hp = 0;
    for (const json& c : towers["children"])
      if (c["name"] == "EnemyTower") hp = (*FieldsOf(c, "Tower"))["maxHp"];
    EXPECT_GE(hp, last) << zones_[k]["name"];
    last = hp;
  }
}

TEST_F(GameScene, SingleInstanceManagers) {
  std::map<std::string, int> count;
  for (const json& o : scene_["objects"])
    Walk(o, "", [&](const json& x, const std::string&) {
      // Counts components over the whole scene, inactive objects included. A type that never
      // occurs reads as 0 below, so a missing manager fails just as a doubled one does.
      for (const json& c : x["components"]) ++count[c["type"].get<std::string>()];
    });
  for (const char* type : {"GameManager",
                           "MoneyUI",
                           "GemsUI",
                           "SoundManager",
                           "AM_Analytics",
                           "MenuUI",
                           "CameraController",
                           "OutlineSystem",
                           "PlayerController",
                           "PlayerShooting",
                           "SkinChanger",
                           "SpawnerUpgradeUI",
                           "GoldUpgradeUI",
                           "PlayerUpgradeUI",
                           "BonusUI",
                           "WinPopup",
                           "SkinUI",
                           "RewardUnitUI",
                           "Reward::RewardController",
                           "Utility::RewardController",
                           "SettingsUI",
                           "RateUsUI",
                           "NoAdsUI",
                           "JoyStick",
                           "Handle",
                           "PlayerCanvas",
                           "HealthRegenParticle",
                           "ArmyLineRender",
                           "BoundAirPlane",
                           "NavMeshSurface"})
    EXPECT_EQ(count[type], 1) << type;
}

/// Runs the game headless for `frames` with the script `events` (a JSON list), starting with
/// the hero on base zone `base`; returns the final dump.
json Play(const std::string& events, long long frames, int base = 0) {
  marchline::RegisterAllComponents();
  TempDir dir;
  // The starting progress is written to disk and the open preferences are then dropped, so the run
  // has to load it from its data folder as a saved game would.
  engine::PlayerPrefs::Open(dir.path() + "/data");
  engine::PlayerPrefs::SetInt("Level", base);
  engine::PlayerPrefs::SetInt("LevelsFinished", base);
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::Reset();
  marchline::RunOptions o;
  o.scene = kScene;
  o.script = dir.path() + "/script.json";
  // The stream is a temporary that closes at the end of this statement, so the whole script is on
  // disk before the runner reads it.
  std::ofstream(o.script) << R"({"events": )" << events << "}";
  o.frames = frames;
  o.dataDir = dir.path() + "/data";
  o.dump = dir.path() + "/end.json";
  // Expected rather than asserted, since an assertion cannot leave a function that returns a
  // value.
  EXPECT_EQ(marchline::ScenarioRunner(o).Run(), marchline::kExitOk);
  // Preferences are static, so they are dropped here, before the temporary folder goes, and do not
  // carry over into the next test.
  engine::PlayerPrefs::Reset();
  // The dump is parsed into the return value before `dir` is destroyed, so nothing returned
  // depends on the folder.
  return ReadJson(o.dump);
}

TEST(GameRun, APlayerWinsTheFirstZoneAndTheNextOneStarts) {
  // B fells the hostile tower; the hero walks up the chain to the flag, waits for the win
  // popup and continues.
  json end = Play(R"([{"frame": 60, "key": "B"},
    {"frame": 200, "pointer": "down", "x": 540, "y": 600},
    {"frame": 201, "pointer": "move", "x": 540, "y": 800},
    {"frame": 1030, "pointer": "up"},
    {"frame": 2200, "click": "/UI/WinPopup/Continue"}])",
                  2300);
  EXPECT_EQ(end["prefs"]["LevelsFinished"], 1);
  EXPECT_EQ(end["prefs"]["Level"], 1);
  EXPECT_EQ(end["prefs"]["Gems"], 15) << "the win popup paid";
  // Winning moves everything one zone on: Level0 is removed, Level1 becomes the friendly base and
  // Level2 is switched on. All three are checked, since the saved numbers alone would not show
  // that the scene followed.
  EXPECT_EQ(ObjectAt(end, "/Zones/Level0"), nullptr) << "the old base is gone";
  EXPECT_EQ(FieldsOf(*ObjectAt(end, "/Zones/Level1"), "Level")->at("isFriendly"), true);
  EXPECT_TRUE((*ObjectAt(end, "/Zones/Level2"))["active"]) << "the next hostile zone started";
  EXPECT_EQ(end["statics"]["GameManager.GameState"], "Game");
  EXPECT_GT(end["prefs"]["Moneys"], 0) << "diggers and ingots paid";
}

TEST(GameRun, TheRewardedTankOfZoneThreeCanBeTakenAndDriven) {
  // Up the middle to the bridge, left to the offer, accept it, then drive up once the video
  // is over (presses while it shows are the advert's).
  json end = Play(R"([{"frame": 30, "pointer": "down", "x": 540, "y": 600},
    {"frame": 31, "pointer": "move", "x": 540, "y": 700},
    {"frame": 580, "pointer": "move", "x": 440, "y": 600},
    {"frame": 640, "pointer": "move", "x": 540, "y": 700},
    {"frame": 750, "pointer": "up"},
    {"frame": 780, "click": "/UI/RewardUnitOffer/Use"},
    {"frame": 1100, "pointer": "down", "x": 540, "y": 600},
    {"frame": 1101, "pointer": "move", "x": 540, "y": 700},
    {"frame": 1500, "pointer": "up"}])",
                  1510, 2);
  // Starting on base zone 2 makes Level3 the next hostile zone, the one with the offer.
  const json* tank = ObjectAt(end, "/Zones/Level3/RewardTank");
  ASSERT_NE(tank, nullptr);
  EXPECT_FALSE((*ObjectAt(end, "/Hero"))["active"]) << "the hero rides inside";
  EXPECT_EQ(FieldsOf(*ObjectAt(end, "/Camera"), "CameraController")->at("target"),
            "/Zones/Level3/RewardTank");
  EXPECT_GT((*tank)["position"][2].get<float>(), 163.f) << "driven up the zone";
  EXPECT_EQ(ObjectAt(end, "/Zones/Level3/RewardTank/Offer"), nullptr) << "an offer is taken once";
}

TEST(GameRun, HostileAeroplanesOfZoneSevenTakeOff) {
  json end = Play("[]", 480, 6);  // one spawn tick, 6 s before the next
  int flying = 0, planes = 0;
  // Looks at root objects only, where the spawned aeroplanes are found, and skips friendly ones.
  for (const json& o : end["objects"]) {
    const json* plane = FieldsOf(o, "AirPlane");
    if (!plane || !(*plane)["isEnemy"].get<bool>()) continue;
    ++planes;
    if (o["position"][1].get<float>() > 2.f) ++flying;
  }
  // Without this, a run in which no aeroplane spawned would pass the next check with 0 equal to 0.
  EXPECT_GT(planes, 0);
  EXPECT_EQ(flying, planes) << "every aeroplane leaves the spawn point for its flying height";
}

}  // namespace
