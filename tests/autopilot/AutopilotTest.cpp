// The autopilot playing scenes headless through the runner, as `marchline run --autoplay`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct PilotRun {
  int exitCode = -1;
  std::string lines;  // what the autopilot printed
  json dump;
};

/// Plays `scene` (below tests/) with the autopilot from fresh settings.
PilotRun Play(const std::string& scene, long long frames, int zones = -1, uint64_t seed = 0) {
  fs::path dir = fs::temp_directory_path() / ("autopilot-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ostringstream lines;
  marchline::RunOptions o;
  o.scene = std::string(MARCHLINE_TEST_DATA) + "/" + scene;
  o.frames = frames;
  o.seed = seed;
  o.dataDir = dir.string();
  o.dump = (dir / "dump.json").string();
  o.autoplay = true;
  o.autoplayZones = zones;
  o.autoplayOut = &lines;
  PilotRun run;
  run.exitCode = marchline::ScenarioRunner(o).Run();
  run.lines = lines.str();
  std::ifstream in(o.dump);
  run.dump = json::parse(in, nullptr, false);
  fs::remove_all(dir);
  return run;
}
}  // namespace

TEST(Autopilot, WalksToTheTowerAndTakesTheFlagOfTheHeroZone) {
  PilotRun run = Play("hero/fixtures/hero_zone.json", 1200);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.is_object());
  EXPECT_EQ(run.dump["prefs"]["LevelsFinished"], 1) << run.lines;
  EXPECT_NE(run.lines.find("autopilot: "), std::string::npos) << "the summary line";
}

TEST(Autopilot, TheSameSeedPlaysTheSameGame) {
  PilotRun a = Play("hero/fixtures/hero_zone.json", 900);
  PilotRun b = Play("hero/fixtures/hero_zone.json", 900);
  ASSERT_TRUE(a.dump.is_object());
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.dump, b.dump);
}
