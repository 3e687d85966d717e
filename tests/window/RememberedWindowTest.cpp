// The window is as the player left it: its size and full screen are stored in the data
// folder's window.json when the game ends and used at the next start, unless --size or
// --fullscreen choose otherwise; a full screen never overwrites the windowed size, and a
// window.json that cannot be read is reported and the window opens at its default size.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

/// Width and height from a PNG's header; zero when it is not one.
std::pair<int, int> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  auto be = [&](int at) {
    return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
  };
  return {be(16), be(20)};
}

class RememberedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  /// Plays a few frames on the same data folder and returns the last picture's size.
  std::pair<int, int> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"play",       "--scene",      kFixtures + "/field.json",
                                     "--data-dir", dir_,           "--frames",
                                     "3",          "--screenshot", dir_ + "/shot.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    last_ = RunInXvfb(args, "1280x1024");
    EXPECT_EQ(last_.exitCode, 0) << last_.stderrText;
    return PngSize(dir_ + "/shot.png");
  }
  nlohmann::json Stored() const {
    std::ifstream in(dir_ + "/window.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::string dir_;
  ChildResult last_;
};

TEST_F(RememberedWindow, OpensAtTheSizeAndFullScreenItWasLeftAt) {
  EXPECT_EQ(Start(), std::make_pair(540, 960)) << "the default, with nothing stored";
  EXPECT_EQ(Start({"--size", "700x900"}), std::make_pair(700, 900));
  EXPECT_EQ(Start(), std::make_pair(700, 900)) << "remembered";
  EXPECT_EQ(Stored()["width"], 700);

  // Left in full screen: it starts in full screen (the whole virtual screen), and the
  // windowed size it goes back to is still the one it had.
  nlohmann::json j = Stored();
  j["fullscreen"] = true;
  std::ofstream(dir_ + "/window.json") << j.dump();
  EXPECT_EQ(Start(), std::make_pair(1280, 1024));
  EXPECT_EQ(Stored()["fullscreen"], true);
  EXPECT_EQ(Stored()["width"], 700);
  EXPECT_EQ(Stored()["height"], 900);
  // --size chooses a window for this start.
  EXPECT_EQ(Start({"--size", "600x800"}), std::make_pair(600, 800));
  EXPECT_EQ(Stored()["fullscreen"], false);
}

TEST_F(RememberedWindow, AnUnreadableSettingsFileIsReportedAndTheDefaultsUsed) {
  std::ofstream(dir_ + "/window.json") << "{ not json";
  EXPECT_EQ(Start(), std::make_pair(540, 960));
  EXPECT_NE(last_.stderrText.find("window.json"), std::string::npos) << last_.stderrText;
  EXPECT_EQ(Stored()["format"], "marchline-window/1") << "replaced by a good one at the end";
}

}  // namespace
}  // namespace window_test
