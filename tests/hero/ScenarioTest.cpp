// A zone played from start to win through pointer input alone, by the headless runner: the
// hero walks up the chain while the pointer is held, its gun fells the tower on the way, it
// stops on the flag when released, and the flag animation wins the zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "hero/ZoneScene.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

/// Runs the win script on the hero zone scene for `frames` frames and returns the dump.
json RunFor(long long frames) {
  fs::path dir = fs::temp_directory_path() / ("hero-scenario-" + std::to_string(frames));
  fs::remove_all(dir);
  fs::create_directories(dir);
  marchline::RunOptions o;
  o.scene = herotest::FixturePath("hero_zone.json");
  o.script = herotest::FixturePath("win_zone.script.json");
  o.frames = frames;
  o.dataDir = dir.string();
  o.dump = (dir / "dump.json").string();
  EXPECT_EQ(marchline::ScenarioRunner(o).Run(), 0);
  std::ifstream in(o.dump);
  json dump = json::parse(in, nullptr, false);
  fs::remove_all(dir);
  return dump;
}

const json* Object(const json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

json Fields(const json& dump, const std::string& path, const std::string& type) {
  const json* o = Object(dump, path);
  if (!o) return json();
  for (const auto& c : (*o)["components"])
    if (c["type"] == type) return c["fields"];
  return json();
}
}  // namespace

TEST(HeroScenario, ThePointerAloneWinsTheZone) {
  // 10 s in: the pointer was released on the flag 3 s ago; the animation still runs.
  json mid = RunFor(600);
  ASSERT_TRUE(mid.is_object());
  json level = Fields(mid, "/Zones/Level1", "Level");
  EXPECT_TRUE(level["levelCompleted"]) << "the hero's gun felled the tower on the way";
  EXPECT_FALSE(level["isFriendly"]) << "not won at the touch";
  float z = (*Object(mid, "/Hero"))["position"][2];
  EXPECT_GT(z, 27);
  EXPECT_LT(z, 33) << "the hero stopped on the flag when released";
  EXPECT_TRUE(Fields(mid, "/Zones/Level1/Flag", "FlagTrigger")["used"]);

  json won = RunFor(1000);
  ASSERT_TRUE(won.is_object());
  EXPECT_TRUE(Fields(won, "/Zones/Level1", "Level")["isFriendly"]);
  EXPECT_EQ(won["prefs"]["LevelsFinished"], 1);
  EXPECT_EQ(Object(won, "/Zones/Level0"), nullptr) << "the zone behind is removed";
  EXPECT_FALSE((*Object(won, "/Zones/Level1/BackBridge"))["active"]) << "hidden after the win";
  EXPECT_EQ(Fields(won, "/Camera", "CameraController")["additionalOffset"], json({0.0, 8.0, -6.0}));
  EXPECT_EQ((*Object(won, "/UI/Stick/Knob"))["position"], (*Object(won, "/UI/Stick"))["position"])
      << "the knob rests at the centre of the hidden joystick";
}
