// The game's own scene in the window under Xvfb, read back through `--layout`: every text and
// image drawn in the last frame with its window rectangle.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

class GameLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  /// Plays `frames` frames of the game with `events` (a script's event list) and reads the
  /// last frame's layout.
  nlohmann::json Play(int frames, const nlohmann::json& events) {
    std::string script = dir_ + "/script.json", layout = dir_ + "/layout.json";
    std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
    ChildResult r = RunInXvfb({"play", "--scene", kGame, "--data-dir", dir_, "--frames",
                               std::to_string(frames), "--script", script, "--layout", layout});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::ifstream in(layout);
    return nlohmann::json::parse(in, nullptr, false);
  }

  static const nlohmann::json* Item(const nlohmann::json& layout, const std::string& path) {
    for (const auto& item : layout["items"])
      if (item["path"] == path) return &item;
    return nullptr;
  }

  std::string dir_;
};

TEST_F(GameLayout, TheJoystickIsDrawnUnderAHeldFingerOnlyAndItsKnobFollows) {
  // Reference pixels from the bottom-left of 1080 x 1920; the window is half that size.
  nlohmann::json held = Play(20, {{{"frame", 5}, {"pointer", "down"}, {"x", 540}, {"y", 600}},
                                  {{"frame", 8}, {"pointer", "move"}, {"x", 600}, {"y", 700}}});
  ASSERT_TRUE(held.is_object());
  const nlohmann::json *base = Item(held, "/UI/Joystick"),
                       *knob = Item(held, "/UI/Joystick/Handle");
  ASSERT_TRUE(base && knob);
  auto centre = [](const nlohmann::json& item) {
    const auto& r = item["rect"];
    return std::pair<float, float>{(r[0].get<float>() + r[2].get<float>()) / 2,
                                   (r[1].get<float>() + r[3].get<float>()) / 2};
  };
  auto [bx, by] = centre(*base);
  EXPECT_NEAR(bx, 270, 1);  // 540 / 2
  EXPECT_NEAR(by, 660, 1);  // 960 - 600 / 2
  auto [kx, ky] = centre(*knob);
  EXPECT_GT(kx, bx + 5) << "the knob moved right with the finger";
  EXPECT_LT(ky, by - 5) << "and up";
  EXPECT_EQ((*base)["sprite"], "icon:ring");

  nlohmann::json released = Play(20, {{{"frame", 5}, {"pointer", "down"}, {"x", 540}, {"y", 600}},
                                      {{"frame", 10}, {"pointer", "up"}}});
  ASSERT_TRUE(released.is_object());
  const nlohmann::json* rest = Item(released, "/UI/Joystick");
  if (rest) {
    EXPECT_LT((*rest)["rect"][3].get<float>(), 0) << "at rest it stands above the screen";
  }
}

}  // namespace
}  // namespace window_test
