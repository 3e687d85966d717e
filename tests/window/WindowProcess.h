#pragma once
// Runs the real `marchline` executable as a child (under xvfb-run for a display), with
// stdout and stderr captured, so window tests see exactly what a player at a terminal would.
#include <string>
#include <vector>

namespace window_test {

/// The game's own scene and the window tests' fixture folder (one definition for all the
/// window tests: a unity build joins their files).
inline const std::string kGame = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
inline const std::string kFixtures = std::string(MARCHLINE_TEST_DATA) + "/window/fixtures";

struct ChildResult {
  int exitCode = -1;
  std::string stderrText;
  std::string stdoutText;
};

/// The built `marchline`, or empty in builds without it (tests skip).
std::string MarchlineExe();
/// True when xvfb-run is on PATH.
bool HaveXvfb();
/// Runs `argv` (argv[0] looked up on PATH) with the environment variables in `unset` removed.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::string>& unset = {});
/// `marchline args...` under a fresh Xvfb screen of `screen` ("WxH" pixels); retried when Xvfb
/// itself fails to start.
ChildResult RunInXvfb(const std::vector<std::string>& args,
                      const std::string& screen = "1280x1024");
/// A fresh folder under the test temp dir.
std::string TempDir(const std::string& name);

}  // namespace window_test
