// Scenarios for interface rectangles on the 1080-unit reference canvas, elements turned and
// scaled by their Transform, and a row that knows the width its children need.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {
struct Interface : support::WorldTest<60> {
  GameObject& canvas = world.CreateGameObject("Canvas");

  void SetUp() override {
    Screen::SetSize(1080, 1920);
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }
  RectTransform& Element(const char* name, GameObject& parent, Vector2 size) {
    auto& r = world.CreateGameObject(name, &parent.transform()).AddComponent<RectTransform>();
    r.sizeDelta = size;
    return r;
  }
};
}  // namespace

TEST_F(Interface, MovingAnElementThroughItsTransformMovesItsRectangle) {
  // The joystick places its base at the press point and its knob after the finger so.
  RectTransform& base = Element("Base", canvas, {260, 260});
  base.anchorMin = base.anchorMax = {0, 0};
  RectTransform& knob = Element("Knob", base.gameObject(), {120, 120});
  EXPECT_EQ(base.CanvasRect().center(), Vector2(0, 0));
  base.transform().SetPosition({300, 500, 0});
  knob.transform().SetLocalPosition({60, -80, 0});
  EXPECT_EQ(base.CanvasRect().center(), Vector2(300, 500));
  EXPECT_EQ(knob.CanvasRect().center(), Vector2(360, 420));
  EXPECT_EQ(canvas.GetComponent<RectTransform>()->CanvasRect(), (Rect{0, 0, 1080, 1920}))
      << "the canvas itself stays on the screen";
}

TEST_F(Interface, TheOverlayCanvasIs1080UnitsWideWhateverThePixels) {
  EXPECT_EQ(Canvas::ReferenceSize(), Vector2(1080, 1920));
  Screen::SetSize(540, 960);
  EXPECT_EQ(Canvas::ReferenceSize(), Vector2(1080, 1920));
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 0.5f);
  EXPECT_EQ(Canvas::ScreenToCanvas({270, 480}), Vector2(540, 960));
  Screen::SetSize(1080, 2400);
  EXPECT_EQ(Canvas::ReferenceSize(), Vector2(1080, 2400)) << "a taller screen is a taller canvas";
  EXPECT_EQ(canvas.GetComponent<RectTransform>()->CanvasRect(), (Rect{0, 0, 1080, 2400}));
}

TEST_F(Interface, AnchorsOffsetsAndPivotPlaceTheRectangle) {
  RectTransform& panel = Element("Panel", canvas, {200, 100});
  panel.anchorMin = panel.anchorMax = {1, 0};  // bottom-right corner
  panel.pivot = {1, 0};
  panel.anchoredPosition = {-10, 20};
  EXPECT_EQ(panel.CanvasRect(), (Rect{870, 20, 200, 100}));
  EXPECT_EQ(panel.rect(), (Rect{-200, 0, 200, 100}));
  EXPECT_EQ(panel.offsetMin(), Vector2(-210, 20));
  EXPECT_EQ(panel.offsetMax(), Vector2(-10, 120));
  Screen::SetSize(540, 960);  // half the pixels: the same rectangle, half as many pixels
  EXPECT_TRUE(panel.ContainsScreenPoint({440, 15}));
  EXPECT_FALSE(panel.ContainsScreenPoint({440, 5})) << "below the 20-unit margin";
  Screen::SetSize(1080, 1920);

  RectTransform& bar = Element("Bar", canvas, {0, 0});
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.SetOffsetMin({40, -150});
  bar.SetOffsetMax({-40, -50});
  EXPECT_EQ(bar.CanvasRect(), (Rect{40, 1770, 1000, 100})) << "stretched, 40 in from each side";
  EXPECT_EQ(bar.offsetMin(), Vector2(40, -150));
  EXPECT_EQ(bar.offsetMax(), Vector2(-40, -50));
}

TEST_F(Interface, ARowNeedsPaddingChildrenAndSpacingAndFitsItselfToThat) {
  RectTransform& row = Element("Row", canvas, {0, 120});
  row.anchorMin = {0, 0.5f};
  row.anchorMax = {1, 0.5f};
  auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  group.padding = {20, 30, 0, 0};
  group.spacing = 10;
  Element("A", row.gameObject(), {100, 100});
  Element("B", row.gameObject(), {150, 100});
  RectTransform& hidden = Element("Hidden", row.gameObject(), {500, 100});
  hidden.gameObject().SetActive(false);
  RectTransform& fixed = Element("Fixed", row.gameObject(), {999, 100});
  fixed.gameObject().AddComponent<LayoutElement>().minWidth = 60;
  RectTransform& ignored = Element("Ignored", row.gameObject(), {400, 100});
  ignored.gameObject().AddComponent<LayoutElement>().ignoreLayout = true;

  EXPECT_FLOAT_EQ(group.minWidth(), 20 + 100 + 10 + 150 + 10 + 60 + 30);

  // The width fitter of the interface: the upper-right offset becomes the row's need minus
  // the reference width plus the lower-left offset, so a stretched row is exactly that wide.
  row.SetOffsetMin({15, row.offsetMin().y});
  row.SetOffsetMax({group.minWidth() - Canvas::kReferenceWidth + row.offsetMin().x, 0});
  EXPECT_FLOAT_EQ(row.CanvasRect().width, group.minWidth());

  Frames(1);  // the row arranges its children at the late step
  auto* a = world.Find("Canvas/Row/A")->GetComponent<RectTransform>();
  auto* b = world.Find("Canvas/Row/B")->GetComponent<RectTransform>();
  Rect rowRect = row.CanvasRect();
  EXPECT_FLOAT_EQ(a->CanvasRect().x - rowRect.x, 20);
  EXPECT_FLOAT_EQ(b->CanvasRect().x - rowRect.x, 130);
  EXPECT_FLOAT_EQ(fixed.CanvasRect().x - rowRect.x, 290);
  EXPECT_FLOAT_EQ(fixed.CanvasRect().width, 60);
  EXPECT_FLOAT_EQ(a->CanvasRect().y + a->CanvasRect().height, rowRect.y + rowRect.height)
      << "children hang from the row's top edge";
}

namespace {
// A panel turned or scaled by its Transform, a button inside it; where the button is drawn
// (centre, size, turn) and where presses land follow the panel.
struct TurnCase {
  const char* name;
  Vector3 panelTurn;  // Euler degrees
  Vector3 panelScale;
  Vector2 centre;  // the button's drawn centre, from the panel's
  Vector2 size;
  float degrees;
};

class TurnedPanel : public Interface, public ::testing::WithParamInterface<TurnCase> {};
}  // namespace

TEST_P(TurnedPanel, DrawsAndTakesPressesWhereTheButtonWent) {
  const TurnCase& c = GetParam();
  RectTransform& panel = Element("Panel", canvas, {600, 400});
  panel.anchoredPosition = {0, -200};
  RectTransform& button = Element("Button", panel.gameObject(), {200, 80});
  button.anchoredPosition = {150, 0};
  panel.transform().SetLocalEulerAngles(c.panelTurn);
  panel.transform().SetLocalScale(c.panelScale);
  Vector2 middle = panel.CanvasRect().center();
  TurnedRect drawn = TurnedRect::Of(button.CanvasRect(), button.Turn());
  EXPECT_NEAR(drawn.centre.x - middle.x, c.centre.x, 0.01f);
  EXPECT_NEAR(drawn.centre.y - middle.y, c.centre.y, 0.01f);
  EXPECT_NEAR(drawn.size.x, c.size.x, 0.01f);
  EXPECT_NEAR(drawn.size.y, c.size.y, 0.01f);
  EXPECT_NEAR(drawn.degrees, c.degrees, 0.01f);
  auto pressed = [&](Vector2 at) { return button.ContainsScreenPoint(Canvas::CanvasToScreen(at)); };
  EXPECT_TRUE(pressed(drawn.centre));
  // Just inside and just outside the drawn button along its own short side.
  float radians = c.degrees * 3.14159265f / 180;
  Vector2 across{-std::sin(radians), std::cos(radians)};
  EXPECT_TRUE(pressed(drawn.centre + across * (drawn.size.y / 2 - 2)));
  EXPECT_FALSE(pressed(drawn.centre + across * (drawn.size.y / 2 + 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedPanel,
    ::testing::Values(
        TurnCase{"Untouched", {0, 0, 0}, {1, 1, 1}, {150, 0}, {200, 80}, 0},
        TurnCase{"Doubled", {0, 0, 0}, {2, 2, 1}, {300, 0}, {400, 160}, 0},
        TurnCase{"TurnedLeft", {0, 0, 90}, {1, 1, 1}, {0, 150}, {200, 80}, 90},
        TurnCase{"SquashedAndTurned", {0, 0, -90}, {1, 0.5f, 1}, {0, -150}, {200, 40}, -90}),
    [](const ::testing::TestParamInfo<TurnCase>& turn) { return std::string(turn.param.name); });

TEST_F(Interface, TheRootOfAnInterfaceTakesNoTurn) {
  // A world canvas's root is placed (and scaled) by the canvas mapping itself.
  canvas.transform().SetLocalScale({0.02f, 0.02f, 0.02f});
  canvas.transform().SetLocalEulerAngles({0, 0, 30});
  RectTransform& bar = Element("Bar", canvas, {100, 20});
  EXPECT_TRUE(canvas.GetComponent<RectTransform>()->Turn().IsIdentity());
  EXPECT_TRUE(bar.Turn().IsIdentity());
}
