// One script, two front ends: `marchline play --script` in a window and `marchline run
// --script` headless give the same state hash after every frame (the same presses on buttons
// and on the game, latched at the same frames at the same pixels), whatever the window's size:
// the game runs on its fixed 1080 x 1920 screen and only the drawing is scaled. The win
// popup's chest, whose "Open" clip moves interface elements in the frame's animation step,
// opens alike in both.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

using nlohmann::json;

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct BothHashes {
  std::vector<std::string> window, headless;
};

/// Plays `common` (scene, script, frames...) in a window on `screen` and headless, each with
/// its own data folder under `dir`, and reads both runs' hash lines.
BothHashes PlayInBoth(const std::string& dir, const std::vector<std::string>& common,
                      const char* size, const char* screen) {
  std::vector<std::string> window = {"play", "--data-dir", dir + "/window", "--hashes",
                                     dir + "/window.txt"};
  if (*size) window.insert(window.end(), {"--size", size});
  window.insert(window.end(), common.begin(), common.end());
  ChildResult w = RunInXvfb(window, screen);
  EXPECT_EQ(w.exitCode, 0) << w.stderrText;
  std::vector<std::string> headless = {MarchlineExe(),    "run",      "--data-dir",
                                       dir + "/headless", "--hashes", dir + "/headless.txt"};
  headless.insert(headless.end(), common.begin(), common.end());
  ChildResult h = RunChild(headless);
  EXPECT_EQ(h.exitCode, 0) << h.stderrText;
  return {Lines(dir + "/window.txt"), Lines(dir + "/headless.txt")};
}

/// The object at `path` ("UI/WinPopup/Chest") among `objects` and their children.
const json* FindPath(const json& objects, const std::vector<std::string>& path) {
  const json* list = &objects;
  const json* found = nullptr;
  for (const std::string& name : path) {
    found = nullptr;
    for (const json& o : *list)
      if (o.value("name", "") == name) found = &o;
    if (!found || !found->contains("children")) return found;
    list = &(*found)["children"];
  }
  return found;
}

/// A scene of a camera and a canvas holding the game's chest and an "OpenButton" on it.
std::string ChestScene(const std::string& dir) {
  json game = json::parse(std::ifstream(kGame));
  const json* chest = FindPath(game["objects"], {"UI", "WinPopup", "Chest"});
  EXPECT_TRUE(chest) << "the game's scene has a Chest";
  json rect = {{"type", "RectTransform"},
               {"fields", {{"anchoredPosition", {0, -600}}, {"sizeDelta", {400, 150}}}}};
  json call = {{"target", "/UI/Chest"}, {"method", "Play"}, {"arg", "Open"}};
  json press = {{"type", "Button"}, {"fields", {{"onClick", json::array({call})}}}};
  json button = {{"name", "OpenButton"},
                 {"components", json::array({rect, json{{"type", "Image"}}, press})}};
  json camera = {{"name", "Main Camera"},
                 {"tag", "MainCamera"},
                 {"components", json::array({json{{"type", "Camera"}}})}};
  json canvas = {
      {"name", "UI"},
      {"components", json::array({json{{"type", "Canvas"}}, json{{"type", "RectTransform"}}})},
      {"children", json::array({chest ? *chest : json::object(), button})}};
  json scene = {{"format", "marchline-scene/1"},
                {"name", "chest"},
                {"objects", json::array({camera, canvas})}};
  std::string file = dir + "/chest.json";
  std::ofstream(file) << scene.dump(1);
  return file;
}

struct WindowShape {
  const char* name;
  const char* size;  // --size, or empty for the default window
  const char* screen;
};

class WindowScript : public ::testing::TestWithParam<WindowShape> {};

TEST_P(WindowScript, GivesTheSameStateHashesAsHeadlessFrameByFrame) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const WindowShape& shape = GetParam();
  const std::string dir = TempDir(std::string("script-hashes-") + shape.name);
  const std::string script = dir + "/script.json";
  // A press and release on the Upgrade button (it fills the slider), a drag on the field,
  // a release without a position, a key.
  std::ofstream(script) << R"({"events": [
      {"frame": 5, "pointer": "down", "x": 540, "y": 220},
      {"frame": 8, "pointer": "up", "x": 540, "y": 220},
      {"frame": 12, "pointer": "down", "x": 300, "y": 1200},
      {"frame": 14, "pointer": "move", "x": 420, "y": 1000},
      {"frame": 18, "pointer": "up"},
      {"frame": 20, "key": "A"}]})";
  const std::vector<std::string> common = {
      "--scene", kFixtures + "/field.json", "--seed", "7", "--frames", "30", "--script", script};
  BothHashes runs = PlayInBoth(dir, common, shape.size, shape.screen);
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string>& inWindow = runs.window;
  const std::vector<std::string>& inRun = runs.headless;
  ASSERT_EQ(inWindow.size(), 30u);
  ASSERT_EQ(inRun.size(), 30u);
  for (size_t f = 0; f < inRun.size(); ++f)
    ASSERT_EQ(inWindow[f], inRun[f]) << "frame " << f + 1 << " differs";
  EXPECT_NE(inRun[3], inRun[9]) << "the button press changed the state";
}

// The game's own size; the default window (half of it); a squarer window than the game, so
// its picture has bars left and right.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowScript,
                         ::testing::Values(WindowShape{"Reference", "1080x1920", "1280x2000"},
                                           WindowShape{"Default", "", "1280x1024"},
                                           WindowShape{"Squarer", "700x900", "1280x1024"}),
                         [](const ::testing::TestParamInfo<WindowShape>& shape) {
                           return std::string(shape.param.name);
                         });

TEST(ChestInBothFrontEnds, OpensWithTheSameStateHashEveryFrame) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = TempDir("chest-hashes");
  const std::string script = dir + "/script.json";
  std::ofstream(script) << R"({"events": [{"frame": 10, "click": "/UI/OpenButton"},
      {"frame": 40, "dump": ")" +
                               dir + R"(/opening.json"}]})";
  const std::vector<std::string> common = {"--scene", ChestScene(dir), "--frames",
                                           "130",     "--script",      script};
  BothHashes runs = PlayInBoth(dir, common, "", "1280x1024");
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string>& inWindow = runs.window;
  const std::vector<std::string>& inRun = runs.headless;
  ASSERT_EQ(inWindow.size(), 130u);
  ASSERT_EQ(inRun.size(), 130u);
  for (size_t f = 0; f < inRun.size(); ++f)
    ASSERT_EQ(inWindow[f], inRun[f]) << "frame " << f + 1 << " differs";
  // Dumps are written by the headless run only.
  json state = json::parse(std::ifstream(dir + "/opening.json"));
  for (const json& o : state["objects"]) {
    if (o["path"] == "/UI/Chest/Box/Lid") {
      EXPECT_NE(o["rotation"][2].get<float>(), 0.0f) << "the lid was swinging open";
    }
  }
}

}  // namespace
}  // namespace window_test
