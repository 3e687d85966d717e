// The window's options driven as a player drives them, through Dear ImGui's pointer (with no
// window: ImGui runs on its own): the gear opens the panel, switches and the volume slider
// change what they show and store it (screen shake and damage numbers in the game's stored
// settings, the rest in the window's own), Close and a click beside the panel close it, and
// everything is read back at the next start.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "app/window/OptionsScreen.h"
#include "app/window/WindowPrefs.h"
#include "platform/backend/UiFrame.h"
#include "platform/storage/PlayerPrefs.h"
#include "window/WindowProcess.h"

namespace window_test {
namespace {

using engine::PlayerPrefs;
using engine::backend::PixelRect;
using engine::backend::ScreenView;
using marchline::OptionsScreen;
using marchline::WindowPrefs;
using Row = OptionsScreen::Row;

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
    // A squarer window than the game: the panel is drawn on the picture between the bars.
    io.DisplaySize = {700, 900};
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
  }
  void TearDown() override {
    ImGui::DestroyContext();
    PlayerPrefs::Reset();
  }

  /// One frame with the pointer at `at` (window points), held or not.
  OptionsScreen::Changes Frame(ImVec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    OptionsScreen::Changes c = options_.Frame(view_);
    ImGui::Render();
    changes_.window = changes_.window || c.window;
    changes_.game = changes_.game || c.game;
    return c;
  }
  /// The centre of a rectangle of the game's screen, in window points.
  ImVec2 At(const PixelRect& r, float across = 0.5f) const {
    PixelRect w = view_.ToWindow(r);
    return {w.x0 + (w.x1 - w.x0) * across, (w.y0 + w.y1) / 2};
  }
  void Click(ImVec2 at) {
    Frame(at, true);
    Frame(at, false);
  }

  std::string dir_;
  ScreenView view_ = ScreenView::Fit(700, 900);
  WindowPrefs prefs_;
  OptionsScreen options_{prefs_};
  OptionsScreen::Changes changes_;
};

TEST_F(Options, AreOpenedByTheGearChangedStoredAndReadBackAtTheNextStart) {
  Click(At(OptionsScreen::GearRect()));
  ASSERT_TRUE(options_.open());
  EXPECT_TRUE(options_.On(Row::ScreenShake)) << "on while nothing is stored";
  EXPECT_TRUE(options_.On(Row::DamageNumbers));

  for (Row row : {Row::ScreenShake, Row::DamageNumbers, Row::Fullscreen, Row::Vsync})
    Click(At(OptionsScreen::ControlRect(row)));
  EXPECT_FALSE(options_.On(Row::ScreenShake));
  EXPECT_FALSE(options_.On(Row::DamageNumbers));
  EXPECT_TRUE(prefs_.fullscreen);
  EXPECT_FALSE(prefs_.vsync);
  EXPECT_TRUE(changes_.game && changes_.window);
  // The game's settings are stored at once: the game runs no frame end while they are open.
  EXPECT_EQ(PlayerPrefs::GetInt("ScreenShake", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("DamageNumbers", 1), 0);

  // The volume follows a drag that starts on its row, even beyond the track's end.
  const PixelRect track = OptionsScreen::ControlRect(Row::Volume);
  Frame(At(track, 0.9f), true);
  Frame(At(track, 0.25f), true);
  EXPECT_NEAR(prefs_.volume, 0.25f, 0.011f);
  Frame(At(track, -2.0f), true);
  Frame(At(track, -2.0f), false);
  EXPECT_EQ(prefs_.volume, 0.0f);
  EXPECT_TRUE(options_.open()) << "a drag that ends beside the panel does not close it";

  Click(At(OptionsScreen::CloseRect()));
  EXPECT_FALSE(options_.open());

  // The next start: the game's settings from its store, the window's from window.json.
  std::string error, warning;
  ASSERT_TRUE(prefs_.Save(dir_, error)) << error;
  PlayerPrefs::Reset();
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  WindowPrefs again = WindowPrefs::Load(dir_, warning);
  EXPECT_EQ(again, prefs_);
  OptionsScreen next(again);
  next.Open();
  EXPECT_FALSE(next.On(Row::ScreenShake));
  EXPECT_FALSE(next.On(Row::DamageNumbers));
  EXPECT_FALSE(next.On(Row::Volume));
}

TEST_F(Options, CountAClickOnlyWhereItWasPressedAndCloseFromBesideThePanel) {
  options_.Open();
  // Pressed on a switch, let go on another: neither changes.
  Frame(At(OptionsScreen::ControlRect(Row::ScreenShake)), true);
  Frame(At(OptionsScreen::ControlRect(Row::Vsync)), false);
  EXPECT_TRUE(options_.On(Row::ScreenShake));
  EXPECT_TRUE(options_.On(Row::Vsync));
  EXPECT_FALSE(changes_.game || changes_.window);
  EXPECT_FALSE(PlayerPrefs::HasKey("ScreenShake")) << "nothing stored that was not changed";
  // On the bar beside the picture, outside the panel: closes.
  Click({20, 450});
  EXPECT_FALSE(options_.open());
  // Closed, the panel's places are the game's: a click there opens nothing.
  Click(At(OptionsScreen::ControlRect(Row::Fullscreen)));
  EXPECT_FALSE(options_.open());
  EXPECT_FALSE(prefs_.fullscreen);
}

TEST_F(Options, ReadTheGamesSettingsAfreshWhenOpened) {
  PlayerPrefs::SetInt("DamageNumbers", 0);
  options_.Open();
  EXPECT_FALSE(options_.On(Row::DamageNumbers));
  options_.Close();
  PlayerPrefs::SetInt("DamageNumbers", 1);
  options_.Toggle();
  EXPECT_TRUE(options_.open());
  EXPECT_TRUE(options_.On(Row::DamageNumbers));
}

TEST(OptionsLayout, TheGearAndThePanelStayOnTheGamesScreenAndClearOfEachOther) {
  const PixelRect screen{0, 0, 1080, 1920};
  auto inside = [](const PixelRect& in, const PixelRect& out) {
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
  };
  EXPECT_TRUE(inside(OptionsScreen::GearRect(), screen));
  EXPECT_TRUE(inside(OptionsScreen::PanelRect(), screen));
  EXPECT_FALSE(engine::backend::Overlap(OptionsScreen::GearRect(), OptionsScreen::PanelRect()));
  for (int i = 0; i < OptionsScreen::kRows; ++i) {
    auto row = static_cast<Row>(i);
    EXPECT_TRUE(inside(OptionsScreen::ControlRect(row), OptionsScreen::RowRect(row))) << i;
    EXPECT_TRUE(inside(OptionsScreen::RowRect(row), OptionsScreen::PanelRect())) << i;
    EXPECT_FALSE(engine::backend::Overlap(OptionsScreen::RowRect(row), OptionsScreen::CloseRect()));
  }
}

}  // namespace
}  // namespace window_test
