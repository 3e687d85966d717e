// The autopilot playing scenes headless through the runner, as `marchline run --autoplay`:
// the game's own scene, and a short five-zone chain with every window and pad.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const std::string kChain =
    std::string(MARCHLINE_TEST_DATA) + "/autopilot/fixtures/pilot_chain.json";
const std::string kGame = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";

/// A fresh folder for one run's settings, dump and scratch files.
class Folder {
 public:
  explicit Folder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string operator/(const std::string& file) const { return (path_ / file).string(); }
  std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

struct PilotRun {
  int exitCode = -1;
  std::string lines;  // what the autopilot printed
  json dump;          // the state at the end
};

struct Zone {
  int number = 0;
  double seconds = 0;
  int failures = 0;
};

/// Plays `scene` with the autopilot from fresh settings (frames -1: until it finishes).
PilotRun Play(const std::string& scene, long long frames, int zones = -1,
              const std::string& script = "") {
  Folder dir("autopilot");
  std::ostringstream lines;
  marchline::RunOptions o;
  o.scene = scene;
  o.frames = frames;
  o.script = script;
  o.dataDir = dir.str();
  o.dump = dir / "dump.json";
  o.autoplay = true;
  o.autoplayZones = zones;
  o.autoplayOut = &lines;
  PilotRun run;
  run.exitCode = marchline::ScenarioRunner(o).Run();
  run.lines = lines.str();
  std::ifstream in(o.dump);
  run.dump = json::parse(in, nullptr, false);
  return run;
}

/// The "zone N won at T s: money M, gems G, failures F" lines, in order.
std::vector<Zone> ZonesWon(const std::string& lines) {
  static const std::regex line(
      R"(zone (\d+) won at ([0-9.]+) s: money -?\d+, gems -?\d+, failures (\d+))");
  std::vector<Zone> zones;
  for (std::sregex_iterator it(lines.begin(), lines.end(), line), end; it != end; ++it)
    zones.push_back({std::stoi((*it)[1]), std::stod((*it)[2]), std::stoi((*it)[3])});
  return zones;
}

int Pref(const json& dump, const std::string& key) {
  return dump["prefs"].contains(key) ? dump["prefs"][key].get<int>() : 0;
}
}  // namespace

// Five zones of the game in a row within 30 minutes of game time (one under the sanitizers,
// where the same run takes many times longer).
TEST(Autopilot, WinsZonesOfTheGameInARow) {
#if defined(__SANITIZE_ADDRESS__) || defined(MARCHLINE_SANITIZED)
  const int goal = 1;
#else
  const int goal = 5;
#endif
  PilotRun run = Play(kGame, marchline::kAutoplayBudget, goal);
  ASSERT_EQ(run.exitCode, 0);
  std::vector<Zone> zones = ZonesWon(run.lines);
  ASSERT_EQ(zones.size(), static_cast<size_t>(goal)) << run.lines;
  for (int i = 0; i < goal; ++i) EXPECT_EQ(zones[i].number, i + 1) << run.lines;
  EXPECT_LE(zones.back().seconds, 30 * 60);
  EXPECT_EQ(Pref(run.dump, "LevelsFinished"), goal);
  EXPECT_NE(run.lines.find("autopilot: " + std::to_string(goal) + " zones won in "),
            std::string::npos)
      << run.lines;
}

TEST(Autopilot, PlaysAChainToItsEndBuyingOnThePads) {
  PilotRun run = Play(kChain, -1);
  ASSERT_EQ(run.exitCode, 0);
  std::vector<Zone> zones = ZonesWon(run.lines);
  // Five zones: the chain wraps after the third win, and the autopilot stops there.
  ASSERT_EQ(zones.size(), 3u) << run.lines;
  EXPECT_EQ(zones[2].number, 3);
  EXPECT_NE(run.lines.find("autopilot: 3 zones won in "), std::string::npos) << run.lines;
  EXPECT_EQ(Pref(run.dump, "LevelsFinished"), 3);
  EXPECT_EQ(Pref(run.dump, "Level"), 0) << "wrapped";
  EXPECT_GE(Pref(run.dump, "AK00"), 1) << "the first base zone's group was upgraded";
  EXPECT_GE(Pref(run.dump, "HP") + Pref(run.dump, "Damage"), 1) << "the hero was upgraded";
  EXPECT_EQ(run.dump["timeScale"], 1.0) << "no window left waiting";
}

TEST(Autopilot, RestartsAfterAFailureAndGoesOn) {
  // The chain with a button that fails the hero, pressed by a script while the zone is fought.
  Folder dir("autopilot-fail");
  std::ifstream in(kChain);
  json scene = json::parse(in);
  for (json& object : scene["objects"])
    if (object["name"] == "UI")
      object["children"].push_back(
          {{"name", "Fall"},
           {"components",
            {{{"type", "Button"},
              {"fields", {{"onClick", {{{"target", "/UI"}, {"method", "ShowFail"}}}}}}}}},
           {"children", json::array()}});
  std::ofstream(dir / "scene.json") << scene.dump();
  std::ofstream(dir / "script.json") << R"({"events": [{"frame": 600, "click": "/UI/Fall"}]})";
  PilotRun run = Play(dir / "scene.json", -1, 1, dir / "script.json");
  ASSERT_EQ(run.exitCode, 0);
  std::vector<Zone> zones = ZonesWon(run.lines);
  ASSERT_EQ(zones.size(), 1u) << run.lines;
  EXPECT_EQ(zones[0].failures, 1) << run.lines;
  EXPECT_GE(zones[0].seconds, 10.0);
  EXPECT_NE(run.lines.find("failures 1\n"), std::string::npos) << "the summary counts it";
}

TEST(Autopilot, TheSameSeedPlaysTheSameGame) {
  PilotRun a = Play(kChain, -1);
  PilotRun b = Play(kChain, -1);
  ASSERT_TRUE(a.dump.is_object());
  EXPECT_EQ(a.lines, b.lines);
  // The popup's count of openings is kept for the whole process, over both runs.
  a.dump["statics"].erase("WinPopup.shownCount");
  b.dump["statics"].erase("WinPopup.shownCount");
  EXPECT_EQ(a.dump, b.dump);
}
