// Scenario runs: script events reach the game at their frames, clicks press only what a user
// could press, dumps are written at their frames, and two runs are byte-identical.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppProbes.h"
#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"
#include "support/DumpQuery.h"

using namespace marchline;
using nlohmann::json;
using support::FieldsAt;

namespace {
const std::string kScenarioFixtures = std::string(MARCHLINE_TEST_DATA) + "/app/fixtures/";

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, so two missing dumps would compare equal; a test that compares runs must also
// check that the text is not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The fixtures' probe components, by their dumped type.
const std::string kRecorder = "app_probe::InputRecorder", kPressable = "app_probe::Pressable";

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    app_probe::RegisterAppProbes();
  }
  // Preferences belong to the process, not to the fixture, so clicks saved by one test would
  // otherwise still be there in the next.
  void TearDown() override { engine::PlayerPrefs::Reset(); }

  /// Writes a script whose dump files land in the temp folder.
  std::string WriteScript(const std::string& events) {
    // There is one script path per test, so a later call overwrites the earlier script.
    std::string path = dir.path() + "/script.json";
    std::ofstream(path) << "{\"events\": [" << events << "]}";
    return path;
  }
  // Leaves script, dump, frames and seed at their defaults; a test sets just the ones it is about.
  RunOptions Options(const std::string& scene, const std::string& dataDir) {
    RunOptions o;
    o.scene = kScenarioFixtures + scene;
    o.dataDir = dataDir;
    return o;
  }
  std::string Out(const std::string& name) const { return dir.path() + "/" + name; }
  TempDir dir;
};

// Returns the bare events, separated by commas, for WriteScript to wrap in the events array. The
// dumps d3.json and d8.json go into the folder out, so a second run with the same folder replaces
// them.
std::string ClickScript(const std::string& out) {
  return R"({"frame": 2, "pointer": "down", "x": 540, "y": 1600},
            {"frame": 3, "pointer": "move", "x": 640, "y": 1600},
            {"frame": 3, "dump": ")" +
         out + R"(/d3.json"},
            {"frame": 4, "key": "A"},
            {"frame": 5, "pointer": "up"},
            {"frame": 6, "click": "/UI/Button"},
            {"frame": 6, "click": "/UI/Button"},
            {"frame": 7, "click": "/UI/Locked"},
            {"frame": 7, "click": "/UI/Hidden"},
            {"frame": 7, "click": "/UI/Nowhere"},
            {"frame": 8, "dump": ")" +
         out + R"(/d8.json"})";
}
}  // namespace

// The dump at frame 3 catches the pointer while it is still held, and the one at frame 8 shows the
// state after every other event. The click on /UI/Nowhere finds no object, yet the run must still
// exit with kExitOk.
TEST_F(ScenarioTest, EventsReachTheGameAtTheirFrames) {
  RunOptions o = Options("clicks.json", dir.path() + "/data");
  o.script = WriteScript(ClickScript(dir.path()));
  o.dump = Out("end.json");
  ASSERT_EQ(ScenarioRunner(o).Run(), kExitOk);

  json d3 = json::parse(ReadFile(Out("d3.json")));
  EXPECT_EQ(d3["frame"], 3);
  const json& rec3 = *FieldsAt(d3, "/Probe", kRecorder);
  EXPECT_EQ(rec3["downs"], 1);
  EXPECT_EQ(rec3["downFrame"], 2);
  EXPECT_EQ(rec3["lastX"], 640);  // the move of frame 3 is seen in frame 3

  json d8 = json::parse(ReadFile(Out("d8.json")));
  EXPECT_EQ(d8["frame"], 8);
  const json& rec8 = *FieldsAt(d8, "/Probe", kRecorder);
  EXPECT_EQ(rec8["keyFrame"], 4);
  EXPECT_EQ(rec8["upFrame"], 5);
  EXPECT_EQ((*FieldsAt(d8, "/UI/Button", kPressable))["clicks"], 2);
  EXPECT_EQ((*FieldsAt(d8, "/UI/Locked", kPressable))["clicks"], 0);  // not interactable
  EXPECT_EQ((*FieldsAt(d8, "/UI/Hidden", kPressable))["clicks"], 0);  // not active
  // Only the two accepted presses of /UI/Button reach the preference: 0 to 1, then 1 to 2. A press
  // let through on Locked or Hidden would make it 3 or 4.
  EXPECT_EQ(d8["prefs"]["clicks"], 2);

  // With no --frames the run ends at the script's last event, and --dump is that state.
  json end = json::parse(ReadFile(Out("end.json")));
  EXPECT_EQ(end["frame"], 8);
  EXPECT_EQ(ReadFile(Out("end.json")), ReadFile(Out("d8.json")));
  // No --dt is given, so this also pins the default step of 1/60 second: 8 frames come to about
  // 0.1333 seconds.
  EXPECT_NEAR(end["time"].get<double>(), 8.0 / 60, 1e-6);
}

TEST_F(ScenarioTest, AScriptPressOnAButtonPressesItAndStaysOutOfTheGameAsAPlayersWould) {
  // The button spans x 340..740, y 100..300 of the 1080 x 1920 screen.
  RunOptions o = Options("overlay.json", dir.path() + "/data");
  // Three presses are played. The first goes down and up at y 200, inside the button, and counts
  // as a click. The second goes down at y 200 but up at y 900, outside 100..300, so it does not.
  // The third goes down at y 1000, misses the button and is the only one the recorder may see.
  o.script = WriteScript(R"({"frame": 2, "pointer": "down", "x": 540, "y": 200},
                            {"frame": 3, "pointer": "up", "x": 540, "y": 200},
                            {"frame": 4, "pointer": "down", "x": 540, "y": 200},
                            {"frame": 5, "pointer": "up", "x": 540, "y": 900},
                            {"frame": 6, "pointer": "down", "x": 540, "y": 1000},
                            {"frame": 7, "pointer": "up"})");
  o.dump = Out("end.json");
  ASSERT_EQ(ScenarioRunner(o).Run(), kExitOk);
  json end = json::parse(ReadFile(o.dump));
  const json& probe = *FieldsAt(end, "/Probe", kRecorder);
  EXPECT_EQ(probe["buttonClicks"], 1) << "pressed and released over it; the second slid off";
  EXPECT_EQ(probe["downs"], 1) << "only the press beside the button reached the game";
  EXPECT_EQ(probe["downFrame"], 6);
  EXPECT_EQ(probe["upFrame"], 7);
}

TEST_F(ScenarioTest, TwoRunsGiveTheSameBytesAndTheSeedMatters) {
  // Every run gets its own data folder, because the clicks preference is saved there: a second run
  // on the same folder would end with 4 instead of 2, and the dumps would differ for a reason
  // other than the seed.
  auto run = [&](const std::string& name, uint64_t seed) {
    RunOptions o = Options("clicks.json", dir.path() + "/data-" + name);
    o.script = WriteScript(ClickScript(dir.path()));
    // Goes on well past the last script event at frame 8, so the comparison covers frames without
    // input too.
    o.frames = 30;
    o.seed = seed;
    o.dump = Out(name + ".json");
    EXPECT_EQ(ScenarioRunner(o).Run(), kExitOk);
    return ReadFile(o.dump);
  };
  std::string first = run("first", 7), second = run("second", 7), other = run("other", 8);
  // Guards the comparison below, which two unwritten dumps would pass as equal empty strings.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // The recorder's draw field, taken from the seeded generator, is one value that changes with the
  // seed.
  EXPECT_NE(first, other);
}

// Both runs use the same data folder and script. The first saves clicks as 1; the second has to
// load that 1 before its own press to end at 2.
TEST_F(ScenarioTest, SettingsPersistBetweenRunsInTheDataFolder) {
  RunOptions o = Options("clicks.json", dir.path() + "/data");
  o.script = WriteScript(R"({"frame": 1, "click": "/UI/Button"})");
  ASSERT_EQ(ScenarioRunner(o).Run(), kExitOk);
  o.dump = Out("second.json");
  ASSERT_EQ(ScenarioRunner(o).Run(), kExitOk);
  EXPECT_EQ(json::parse(ReadFile(o.dump))["prefs"]["clicks"], 2);
}

TEST_F(ScenarioTest, SceneZeroReloadsAndClassWideValuesStay) {
  // The count is static and lasts as long as the test process, so loads from an earlier test would
  // be added to this one.
  app_probe::Reloader::loads = 0;
  RunOptions o = Options("reload.json", dir.path() + "/data");
  o.frames = 5;
  o.dump = Out("reload.json");
  ASSERT_EQ(ScenarioRunner(o).Run(), kExitOk);
  json dump = json::parse(ReadFile(o.dump));
  // One load is the scene's first start, the other its reload; a count set back by the reload
  // would show 1.
  EXPECT_EQ(dump["statics"]["app_probe::Reloader.loads"], 2);
  EXPECT_EQ(dump["objects"].size(), 1u);  // the old scene is gone, the fresh one is there
}

TEST_F(ScenarioTest, AGameFailureExitsWithOne) {
  RunOptions o = Options("fails.json", dir.path() + "/data");
  o.frames = 5;
  EXPECT_EQ(ScenarioRunner(o).Run(), kExitGameFailed);
}

TEST_F(ScenarioTest, BadScriptsAndScenesExitWithTwo) {
  // Each script has one fault: text that is not JSON, a key outside the accepted ones, a negative
  // frame, a press without a position, an unknown pointer action, two kinds of event in one entry,
  // and an unknown kind. A position is needed for down, while ClickScript shows that up may leave
  // it out.
  const char* scripts[] = {
      "not json",
      R"({"events": [{"frame": 1, "key": "Q"}]})",
      R"({"events": [{"frame": -1, "key": "A"}]})",
      R"({"events": [{"frame": 1, "pointer": "down"}]})",
      R"({"events": [{"frame": 1, "pointer": "sideways", "x": 1, "y": 1}]})",
      R"({"events": [{"frame": 1, "key": "A", "click": "/UI"}]})",
      R"({"events": [{"frame": 1, "tap": "/UI"}]})",
  };
  for (const char* s : scripts) {
    RunOptions o = Options("clicks.json", dir.path() + "/data");
    o.script = dir.path() + "/bad-script.json";
    std::ofstream(o.script) << s;
    EXPECT_EQ(ScenarioRunner(o).Run(), kExitBadInput) << s;
  }
  // Here there is no script at all, so the refusal can only come from the scene.
  EXPECT_EQ(ScenarioRunner(Options("bad-field.json", dir.path() + "/data")).Run(), kExitBadInput);
}
