// One script, two front ends: `marchline play --script` in a window of the reference size and
// `marchline run --script` headless give the same state hash after every frame (the same
// presses on buttons and on the game, latched at the same frames at the same pixels).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(WindowScript, GivesTheSameStateHashesAsHeadlessFrameByFrame) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = TempDir("script-hashes");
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
  std::vector<std::string> window = {"play",          "--size",   "1080x1920",        "--data-dir",
                                     dir + "/window", "--hashes", dir + "/window.txt"};
  window.insert(window.end(), common.begin(), common.end());
  ChildResult w = RunInXvfb(window, "1280x2000");
  ASSERT_EQ(w.exitCode, 0) << w.stderrText;
  std::vector<std::string> headless = {MarchlineExe(),    "run",      "--data-dir",
                                       dir + "/headless", "--hashes", dir + "/headless.txt"};
  headless.insert(headless.end(), common.begin(), common.end());
  ChildResult h = RunChild(headless);
  ASSERT_EQ(h.exitCode, 0) << h.stderrText;

  std::vector<std::string> inWindow = Lines(dir + "/window.txt");
  std::vector<std::string> inRun = Lines(dir + "/headless.txt");
  ASSERT_EQ(inWindow.size(), 30u);
  ASSERT_EQ(inRun.size(), 30u);
  for (size_t f = 0; f < inRun.size(); ++f)
    ASSERT_EQ(inWindow[f], inRun[f]) << "frame " << f + 1 << " differs";
  EXPECT_NE(inRun[3], inRun[9]) << "the button press changed the state";
}

}  // namespace
}  // namespace window_test
