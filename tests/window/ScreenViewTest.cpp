// Where the game's fixed 1080 x 1920 screen lands in windows of several shapes, and where a
// window point presses on it: the same shape scaled, bars beside a wider window and above and
// below a taller one, nothing pressed on the bars, drags clamped to the picture's edge.
#include <gtest/gtest.h>

#include <optional>

#include "platform/backend/ScreenView.h"

namespace window_test {
namespace {

using engine::Vector2;
using engine::backend::PixelRect;
using engine::backend::ScreenView;

struct ViewCase {
  const char* name;
  int windowWidth, windowHeight;
  int x, y, width, height;         // the expected drawn area, window units from the top-left
  float pointX, pointY;            // a window point (origin top-left)
  std::optional<Vector2> logical;  // where it presses (origin bottom-left), none on a bar
};

class ViewOfTheGame : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewOfTheGame, KeepsTheGamesShapeAndMapsPointsOntoIt) {
  const ViewCase& c = GetParam();
  ScreenView v = ScreenView::Fit(c.windowWidth, c.windowHeight);
  EXPECT_EQ(v.x, c.x);
  EXPECT_EQ(v.y, c.y);
  EXPECT_EQ(v.width, c.width);
  EXPECT_EQ(v.height, c.height);
  EXPECT_NEAR(v.scaleX(), v.scaleY(), 0.002f) << "the picture is not stretched";

  std::optional<Vector2> at = v.ToLogical(c.pointX, c.pointY);
  ASSERT_EQ(at.has_value(), c.logical.has_value());
  if (at) {
    EXPECT_NEAR(at->x, c.logical->x, 2.5f);
    EXPECT_NEAR(at->y, c.logical->y, 2.5f);
  }
  // The whole game screen fills exactly the drawn area.
  PixelRect all = v.ToWindow({0, 0, 1080, 1920});
  EXPECT_NEAR(all.x0, c.x, 0.01f);
  EXPECT_NEAR(all.y0, c.y, 0.01f);
  EXPECT_NEAR(all.x1, c.x + c.width, 0.01f);
  EXPECT_NEAR(all.y1, c.y + c.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ViewOfTheGame,
    ::testing::Values(
        // The game's own size: a pixel is a pixel, y flipped.
        ViewCase{"Reference", 1080, 1920, 0, 0, 1080, 1920, 540, 220, Vector2{540, 1700}},
        // The default window, half of it: no bars.
        ViewCase{"Default", 540, 960, 0, 0, 540, 960, 270, 480, Vector2{540, 960}},
        // Squarer than the game: bars left and right (900 * 1080 / 1920 = 506.25 across).
        ViewCase{"SquarerCentre", 700, 900, 97, 0, 506, 900, 350, 450, Vector2{540, 960}},
        ViewCase{"SquarerCorner", 700, 900, 97, 0, 506, 900, 97, 900, Vector2{0, 0}},
        ViewCase{"SquarerLeftBar", 700, 900, 97, 0, 506, 900, 50, 450, std::nullopt},
        ViewCase{"SquarerRightBar", 700, 900, 97, 0, 506, 900, 650, 450, std::nullopt},
        // Landscape: narrow picture in the middle.
        ViewCase{"Landscape", 1000, 700, 303, 0, 394, 700, 303 + 197, 0, Vector2{540, 1920}},
        // Taller than the game: bars above and below (600 * 1920 / 1080 = 1066.7 down).
        ViewCase{"TallerTopBar", 600, 1200, 0, 66, 600, 1067, 300, 30, std::nullopt},
        ViewCase{"TallerInside", 600, 1200, 0, 66, 600, 1067, 150, 66 + 1067, Vector2{270, 0}}),
    [](const ::testing::TestParamInfo<ViewCase>& shape) { return std::string(shape.param.name); });

TEST(GameViewEdges, ADragOntoTheBarsGoesOnAlongThePicturesEdge) {
  ScreenView v = ScreenView::Fit(700, 900);
  Vector2 left = v.ClampedToLogical(10, 300);
  EXPECT_FLOAT_EQ(left.x, 0);
  EXPECT_NEAR(left.y, 1920 - 300 * 1920 / 900.0f, 1);
  Vector2 beyond = v.ClampedToLogical(690, -40);
  EXPECT_FLOAT_EQ(beyond.x, 1080);
  EXPECT_FLOAT_EQ(beyond.y, 1920);
}

TEST(GameViewEdges, InPointsOfAHighDensityWindowIsTheSameAreaHalved) {
  ScreenView pixels = ScreenView::Fit(1400, 1800);
  ScreenView points = pixels.Scaled(0.5f);
  EXPECT_EQ(points.windowWidth, 700);
  EXPECT_NEAR(points.x, pixels.x / 2.0, 0.5);
  EXPECT_NEAR(points.width, pixels.width / 2.0, 0.5);
  ASSERT_TRUE(points.ToLogical(350, 450));
  EXPECT_NEAR(points.ToLogical(350, 450)->x, 540, 2);
}

}  // namespace
}  // namespace window_test
