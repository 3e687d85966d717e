// The autopilot in the window: `marchline play --autoplay` drives the game through the same
// feed as headless runs, so a short chain's first zone falls at the same moment as headless.
#include <gtest/gtest.h>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

TEST(WindowAutoplay, WinsTheFirstZoneOfAChainAsHeadlessRunsDo) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string scene =
      std::string(MARCHLINE_TEST_DATA) + "/autopilot/fixtures/pilot_chain.json";
  ChildResult r = RunInXvfb({"play", "--scene", scene, "--autoplay", "--frames", "2900",
                             "--data-dir", TempDir("autoplay-data")});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stdoutText.find("zone 1 won at 45.2 s"), std::string::npos) << r.stdoutText;
  EXPECT_NE(r.stdoutText.find("autopilot: 1 zones won in 48.3 s"), std::string::npos)
      << r.stdoutText;
}

}  // namespace
}  // namespace window_test
