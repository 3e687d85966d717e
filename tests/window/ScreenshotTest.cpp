// The window as a player sees it: `marchline play` on a small field under Xvfb, the last
// frame written as a PNG and looked at pixel by pixel.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
  /// Pixels of the region [x0, x1) x [y0, y1) (top-left origin) that pass `test`.
  int Count(int x0, int y0, int x1, int y1,
            const std::function<bool(int r, int g, int b)>& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = At(x, y);
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
  int CountAll(const std::function<bool(int, int, int)>& test) const {
    return Count(0, 0, width, height, test);
  }
};

Picture Load(const std::string& file) {
  Picture p;
  int channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(file.c_str(), &p.width, &p.height, &channels, 3), stbi_image_free);
  if (data) p.rgb.assign(data.get(), data.get() + size_t(p.width) * p.height * 3);
  return p;
}

bool Friendly(int r, int g, int b) { return b > r + 80 && b > g + 40; }
bool Enemy(int r, int g, int b) { return r > g + 90 && r > b + 90; }
bool White(int r, int g, int b) { return r > 220 && g > 220 && b > 220; }

class WindowScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  /// Plays the field for 30 frames (seed 7) and loads the screenshot.
  Picture Play(const std::vector<std::string>& extra = {}) {
    std::string shot = dir_ + "/shot.png";
    std::vector<std::string> args = {"play",
                                     "--scene",
                                     kFixtures + "/field.json",
                                     "--data-dir",
                                     dir_,
                                     "--seed",
                                     "7",
                                     "--frames",
                                     "30",
                                     "--screenshot",
                                     shot};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildResult r = RunInXvfb(args);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return Load(shot);
  }

  std::string dir_;
};

TEST_F(WindowScreenshot, ShowsBothSidesAndTheHud) {
  Picture p = Play();
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  // Not blank: the sky, the ground, towers and interface give many different colours.
  std::set<int> colours;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
    colours.insert((p.rgb[i] >> 4) << 8 | (p.rgb[i + 1] >> 4) << 4 | (p.rgb[i + 2] >> 4));
  EXPECT_GT(colours.size(), 40u);
  // Friendly towers stand near the camera (lower half), hostile ones further off (upper half).
  EXPECT_GT(p.Count(0, 480, 540, 960, Friendly), 5000);
  EXPECT_GT(p.Count(0, 100, 540, 480, Enemy), 2000);
  EXPECT_EQ(p.Count(0, 0, 540, 480, Friendly), 0);
  // The HUD panel across the top is dark with the white level text on it.
  EXPECT_GT(p.Count(20, 10, 520, 80, [](int r, int g, int b) { return r + g + b < 200; }), 15000);
  EXPECT_GT(p.Count(20, 10, 520, 80, White), 500);
  // The middle friendly tower is outlined in yellow (the outline lists of the camera).
  EXPECT_GT(
      p.Count(150, 500, 390, 730, [](int r, int g, int b) { return r > 200 && g > 200 && b < 90; }),
      300);
  EXPECT_EQ(
      p.Count(0, 500, 150, 730, [](int r, int g, int b) { return r > 200 && g > 200 && b < 90; }),
      0)
      << "its neighbours are not";
  // The health bars above the middle towers: green fill on a dark bar.
  EXPECT_GT(p.CountAll([](int r, int g, int b) { return g > 200 && r < 100 && b < 120; }), 1500);
}

TEST_F(WindowScreenshot, PressingTheButtonFillsTheSlider) {
  // The slider's right end (window pixels) is dark until the button sets its value to 1.
  auto rightEnd = [](const Picture& p) {
    return p.Count(400, 746, 450, 754, [](int r, int g, int b) { return r + g + b > 600; });
  };
  Picture before = Play();
  Picture after = Play({"--script", kFixtures + "/press.json"});
  ASSERT_FALSE(before.rgb.empty());
  ASSERT_FALSE(after.rgb.empty());
  EXPECT_EQ(rightEnd(before), 0);
  EXPECT_GT(rightEnd(after), 300);
}

TEST_F(WindowScreenshot, TheWindowTakesTheAskedSizeAndKeepsTheInterfaceOnIt) {
  Picture p = Play({"--size", "360x640"});
  EXPECT_EQ(p.width, 360);
  EXPECT_EQ(p.height, 640);
  // The same layout at two thirds the pixels: the HUD text is still on its dark panel.
  EXPECT_GT(p.Count(14, 7, 346, 53, White), 200);
  EXPECT_GT(p.Count(0, 320, 360, 640, Friendly), 2000);
}

TEST_F(WindowScreenshot, SameSeedSamePicture) {
  Picture a = Play(), b = Play();
  ASSERT_FALSE(a.rgb.empty());
  EXPECT_EQ(a.rgb, b.rgb);
}

struct BadRun {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class WindowBadArguments : public ::testing::TestWithParam<BadRun> {};

TEST_P(WindowBadArguments, SayWhyAndExit2) {
  if (MarchlineExe().empty() || !HaveXvfb()) GTEST_SKIP() << "needs marchline and xvfb-run";
  const BadRun& c = GetParam();
  std::vector<std::string> args = {"play", "--scene", kFixtures + "/field.json"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  ChildResult r = RunInXvfb(args);
  EXPECT_EQ(r.exitCode, 2) << r.stderrText;
  EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBadArguments,
    ::testing::Values(BadRun{"Size", {"--size", "540by960"}, "--size 540by960: expected WxH"},
                      BadRun{
                          "ScreenshotWithoutFrames", {"--screenshot", "x.png"}, "needs --frames"},
                      BadRun{"UnwritableScreenshot",
                             {"--frames", "2", "--screenshot", "/nonexistent/dir/x.png"},
                             "cannot write the screenshot /nonexistent/dir/x.png"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(WindowNoDisplay, PlaySaysSoInOneLineAndExits2) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  ChildResult r =
      RunChild({MarchlineExe(), "play"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.stderrText.find("marchline: no display"), 0u) << r.stderrText;
  EXPECT_NE(r.stderrText.find("marchline run --autoplay"), std::string::npos);
  EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

TEST(WindowNoDisplay, BareMarchlineSaysSoAndPlaysHeadlessWithTheAutopilot) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  // Game data from $MARCHLINE_DATA whose first scene is a short chain the autopilot finishes.
  namespace fs = std::filesystem;
  fs::path home = TempDir("bare-headless");
  fs::copy(std::string(MARCHLINE_SOURCE_DIR) + "/assets", home / "assets",
           fs::copy_options::recursive);
  fs::copy_file(std::string(MARCHLINE_TEST_DATA) + "/autopilot/fixtures/pilot_chain.json",
                home / "assets/scenes/game.json", fs::copy_options::overwrite_existing);
  std::string command = "cd '" + home.string() + "' && MARCHLINE_DATA='" + home.string() +
                        "/assets' XDG_DATA_HOME='" + home.string() + "/data' exec '" +
                        MarchlineExe() + "' > out.txt";
  ChildResult r =
      RunChild({"sh", "-c", command}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("marchline: no display"), 0u) << r.stderrText;
  EXPECT_NE(r.stderrText.find("playing headless with the autopilot\n"), std::string::npos);
  std::ifstream in(home / "out.txt");
  std::string out((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(out.find("zone 1 won at "), std::string::npos) << out;
  EXPECT_NE(out.find("autopilot: 3 zones won in "), std::string::npos) << out;
}

}  // namespace
}  // namespace window_test
