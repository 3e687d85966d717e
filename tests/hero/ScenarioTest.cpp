// A zone played from start to win through pointer input alone, by the headless runner: the
// hero walks up the chain while the pointer is held, its gun fells the tower on the way, it
// stops on the flag when released, and the flag animation wins the zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "hero/ZoneScene.h"
#include "support/DumpQuery.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using support::ObjectAt;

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
  json dump = support::ReadDump(o.dump);
  fs::remove_all(dir);
  return dump;
}

/// A copy of the fields (null when there are none), for short checks.
json Fields(const json& dump, const std::string& path, const std::string& type) {
  const json* fields = support::FieldsAt(dump, path, type);
  return fields ? *fields : json();
}
}  // namespace

TEST(HeroScenario, ThePointerAloneWinsTheZone) {
  // 10 s in: the pointer was released on the flag 3 s ago; the animation still runs.
  json mid = RunFor(600);
  ASSERT_TRUE(mid.is_object());
  json level = Fields(mid, "/Zones/Level1", "Level");
  EXPECT_TRUE(level["levelCompleted"]) << "the hero's gun felled the tower on the way";
  EXPECT_FALSE(level["isFriendly"]) << "not won at the touch";
  float z = (*ObjectAt(mid, "/Hero"))["position"][2];
  EXPECT_GT(z, 27);
  EXPECT_LT(z, 33) << "the hero stopped on the flag when released";
  EXPECT_TRUE(Fields(mid, "/Zones/Level1/Flag", "FlagTrigger")["used"]);

  json won = RunFor(1000);
  ASSERT_TRUE(won.is_object());
  EXPECT_TRUE(Fields(won, "/Zones/Level1", "Level")["isFriendly"]);
  EXPECT_EQ(won["prefs"]["LevelsFinished"], 1);
  EXPECT_EQ(ObjectAt(won, "/Zones/Level0"), nullptr) << "the zone behind is removed";
  EXPECT_FALSE((*ObjectAt(won, "/Zones/Level1/BackBridge"))["active"]) << "hidden after the win";
  EXPECT_EQ(Fields(won, "/Camera", "CameraController")["additionalOffset"], json({0.0, 8.0, -6.0}));
  EXPECT_EQ((*ObjectAt(won, "/UI/Stick/Knob"))["position"],
            (*ObjectAt(won, "/UI/Stick"))["position"])
      << "the knob rests at the centre of the hidden joystick";
}
