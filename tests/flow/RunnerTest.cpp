// The three-zone scene through the headless runner, as a player's script drives it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"
#include "support/DumpQuery.h"

using nlohmann::json;

namespace {
const std::string kScene = std::string(MARCHLINE_TEST_DATA) + "/flow/fixtures/three_zones.json";

using support::ObjectAt;

// A missing component yields a shared null value instead of a null pointer; it is static because
// the caller receives a reference. Looking up a key in that const null makes nlohmann::json throw
// a type_error, so the test fails with an exception and does not dereference a null pointer.
const json& Fields(const json& object, const std::string& type) {
  static const json none;
  const json* fields = support::FieldsOf(object, type);
  return fields ? *fields : none;
}
}  // namespace

TEST(ThreeZoneScene, KeyBFellsTheHostileTowerAndTheZoneWaitsForTheHero) {
  marchline::RegisterAllComponents();
  TempDir dir;
  std::string script = dir.path() + "/script.json";
  // The stream is a temporary destroyed at the end of this statement, which flushes and closes the
  // script before the runner reads it. The two dumps bracket the key press at frame 10: one is
  // taken five frames before it, the other twenty frames after it.
  std::ofstream(script) << R"({"events": [{"frame": 5, "dump": ")" << dir.path()
                        << R"(/before.json"}, {"frame": 10, "key": "B"}, {"frame": 30, "dump": ")"
                        << dir.path() << R"(/after.json"}]})";
  marchline::RunOptions o;
  o.scene = kScene;
  o.script = script;
  o.dataDir = dir.path() + "/data";
  ASSERT_EQ(marchline::ScenarioRunner(o).Run(), marchline::kExitOk);

  json before = json::parse(std::ifstream(dir.path() + "/before.json"));
  json after = json::parse(std::ifstream(dir.path() + "/after.json"));
  // The tower has to exist in the first dump, or its absence from the second would prove nothing.
  ASSERT_NE(ObjectAt(before, "/Zones/Level1/EnemyTower"), nullptr);
  EXPECT_TRUE((*ObjectAt(before, "/Zones/Level1"))["active"]);
  EXPECT_FALSE((*ObjectAt(before, "/Zones/Level2"))["active"]);
  EXPECT_EQ(Fields(*ObjectAt(before, "/Zones/Level0"), "Level")["isFriendly"], true);
  EXPECT_EQ(Fields(*ObjectAt(before, "/Managers"), "GameManager")["currentLevelId"], 0);

  EXPECT_EQ(ObjectAt(after, "/Zones/Level1/EnemyTower"), nullptr) << "the hostile tower fell";
  EXPECT_NE(ObjectAt(after, "/Zones/Level0/FriendlyTower"), nullptr) << "friendly towers ignore B";
  const json& zone1 = Fields(*ObjectAt(after, "/Zones/Level1"), "Level");
  EXPECT_EQ(zone1["levelCompleted"], true);
  EXPECT_EQ(zone1["isFriendly"], false) << "won only once the hero reaches the flag";
  EXPECT_EQ(after["statics"]["GameManager.GameState"], "Game");
  engine::PlayerPrefs::Reset();
}
