// The interface in the window: where canvas rectangles land in pixels, and which canvases
// are drawn. Where the pointer goes is tested headless (tests/input).
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/backend/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "window/DrawWorld.h"

namespace window_test {
namespace {

using namespace engine;
using engine::backend::CanvasMapping;
using engine::backend::PixelRect;

// Each test starts with one root overlay canvas, held in ui, on top of the camera that the base
// fixture provides.
class Interface : public DrawWorld {
 protected:
  void SetUp() override {
    DrawWorld::SetUp();
    ui = &world.CreateGameObject("UI");
    ui->AddComponent<Canvas>();
    ui->AddComponent<RectTransform>();
  }

  /// A button of `size` units centred `at` units above the bottom centre of the canvas.
  Button& MakeButton(const std::string& name, Vector2 at, Vector2 size) {
    auto& go = world.CreateGameObject(name, &ui->transform());
    auto& rt = go.AddComponent<RectTransform>();
    // With both anchors at the middle of the bottom edge, the anchored position counts from there
    // and the size is taken as given, not stretched with the parent.
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return go.AddComponent<Button>();
  }

  GameObject* ui = nullptr;
};

// Canvas units count up from the bottom left, pixels down from the top left. The button spans 340
// to 740 units across, which at half scale is 170 to 370 pixels. Its centre at 200 units is 100
// pixels above the bottom, and its 100 units of height become 50 pixels.
TEST_F(Interface, OverlayRectanglesLandOnTheReferenceWidthWithTheTopLeftOrigin) {
  auto& b = MakeButton("b", {0, 200}, {400, 100});
  CanvasMapping map(*ui->GetComponent<Canvas>(), camera, kHeight);
  EXPECT_FLOAT_EQ(map.scale(), 0.5f) << "540 pixels across 1080 units";
  PixelRect r = map.Map(*b.GetComponent<RectTransform>());
  EXPECT_FLOAT_EQ(r.x0, 170);
  EXPECT_FLOAT_EQ(r.x1, 370);
  EXPECT_FLOAT_EQ(r.y0, kHeight - 125);  // centre 100 px up, 50 px tall
  EXPECT_FLOAT_EQ(r.y1, kHeight - 75);
}

TEST_F(Interface, AWorldCanvasFacesTheCameraAndHidesBehindIt) {
  auto& bar = world.CreateGameObject("Bar");
  auto& canvas = bar.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::WorldSpace;
  bar.AddComponent<RectTransform>().sizeDelta = {100, 20};
  // Scaled by 0.01, the 100-unit width becomes one world unit, the size the pixel check below
  // relies on.
  bar.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  bar.transform().SetPosition(camera->transform().position() + camera->transform().forward() * 10);
  CanvasMapping ahead(canvas, camera, kHeight);
  ASSERT_TRUE(ahead.visible());
  PixelRect r = ahead.Map(*bar.GetComponent<RectTransform>());
  EXPECT_NEAR((r.x0 + r.x1) / 2, kWidth / 2.0f, 0.5f) << "centred on the view";
  EXPECT_NEAR((r.y0 + r.y1) / 2, kHeight / 2.0f, 0.5f);
  // 1 world unit at 10 units away, 60 degree view, 960 pixels high: ~83 pixels.
  EXPECT_NEAR(r.x1 - r.x0, 83.1f, 0.5f);

  bar.transform().SetPosition(camera->transform().position() - camera->transform().forward() * 5);
  EXPECT_FALSE(CanvasMapping(canvas, camera, kHeight).visible());
}

/// The canvases a full walk of the scene draws: the first canvas of each active object whose
/// objects above carry no enabled one, world-space ones first, then overlays by order.
std::vector<const Canvas*> WalkedCanvases(const World& world) {
  std::vector<const Canvas*> out;
  // Held in a std::function so that the lambda can call itself for the children.
  std::function<void(const Transform&)> walk = [&](const Transform& t) {
    // An inactive object ends the walk here, so nothing below it is drawn either.
    if (!t.gameObject().activeInHierarchy()) return;
    // Only the object's first canvas is asked. If that one is disabled, a second on the same
    // object is not considered, but the walk still goes on to the children.
    if (auto* c = t.gameObject().GetComponent<Canvas>(); c && c->enabled()) {
      out.push_back(c);
      // Stopping at an enabled canvas is what keeps nested ones out of the list.
      return;
    }
    for (const Transform* child : t.children()) walk(*child);
  };
  for (const Transform* root : world.roots()) walk(*root);
  // The sort has to be stable: canvases of the same kind and equal order keep the order in which
  // the walk met them, and the comparison below is sensitive to it.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->isWorldSpace() != b->isWorldSpace()) return a->isWorldSpace();
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

// The backend's list is compared with a plain walk of the scene after each change, so a list that
// missed one would show up at that step. The pointers must match in identity as well as in order.
TEST_F(Interface, TheCanvasesDrawnFollowEveryChangeOfTheScene) {
  auto canvasOn = [&](const char* name, Transform* parent) -> Canvas& {
    auto& go = world.CreateGameObject(name, parent);
    go.AddComponent<RectTransform>();
    return go.AddComponent<Canvas>();
  };
  Canvas& inner = canvasOn("Inner", &ui->transform());
  Canvas& bar = canvasOn("Bar", nullptr);
  Canvas& top = *ui->GetComponent<Canvas>();
  // Declared outside the steps because one step makes the copy and the next destroys it.
  GameObject* copy = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on one another: each starts from the scene the last one left, so reordering or
  // removing one changes what the later ones test.
  const Step steps[] = {
      {"a root overlay with a nested one, and a second root", [] {}},
      {"the bar is a world canvas", [&] { bar.renderMode = RenderMode::WorldSpace; }},
      {"the outer canvas is disabled: the nested one draws", [&] { top.SetEnabled(false); }},
      {"the nested one goes first", [&] { inner.transform().SetParent(nullptr); }},
      {"and back below the outer, which is on again",
       [&] {
         // Once the outer canvas is enabled again, the nested one is hidden beneath it and drops
         // out of the list.
         inner.transform().SetParent(&ui->transform());
         top.SetEnabled(true);
       }},
      {"the outer object is switched off", [&] { ui->SetActive(false); }},
      {"and on, drawn above the bar",
       [&] {
         ui->SetActive(true);
         top.sortingOrder = 5;
       }},
      {"a copy of the bar", [&] { copy = &world.Instantiate(bar.gameObject()); }},
      {"the copy is destroyed",
       [&] {
         world.Destroy(*copy);
         Frames(1);
       }},
      {"the outer canvas is destroyed, its object stays",
       [&] {
         // From here on top refers to a destroyed component, so no later step may touch it. The
         // object it sat on is still active, which lets the nested canvas draw again.
         world.Destroy(top);
         Frames(1);
       }},
      {"the bar is disabled and its object given a second canvas",
       [&] {
         // The new canvas is enabled but comes second on its object. With the first one disabled,
         // the walk finds nothing to draw there, and the backend has to agree.
         bar.gameObject().AddComponent<Canvas>();
         bar.SetEnabled(false);
       }},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(engine::backend::CanvasesInDrawOrder(world), WalkedCanvases(world)) << step.what;
  }
}

}  // namespace
}  // namespace window_test
