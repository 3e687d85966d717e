// Small visual helpers: the 3D button, the row width fitter, per-renderer tiling.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CanvasButton.h"
#include "presentation/MathSizeUI.h"
#include "presentation/TilingSettings.h"

namespace {

// Exercises three small presentation components, each in a world of its own: a button that calls
// listeners on press, a fitter that sizes a layout row to its content, and a setter for one
// renderer's texture tiling. The button is called directly, while the other two do their work
// within a single tick.
TEST(CanvasButtonTest, APressCallsTheListenersOnlyWhileInteractable) {
  engine::World world;
  auto& b = world.CreateGameObject("Button").AddComponent<CanvasButton>();
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  b.OnPointerDown();
  b.interactable = false;
  b.OnPointerDown();
  EXPECT_EQ(clicks, 1);
  auto& silent = world.CreateGameObject("Silent").AddComponent<CanvasButton>();
  silent.OnPointerDown();  // no listeners: nothing happens
}

TEST(MathSizeUITest, ARowStretchedOverTheCanvasBecomesAsWideAsItsContent) {
  engine::World world;
  auto& canvas = world.CreateGameObject("Canvas");
  auto& canvasRect = canvas.AddComponent<engine::RectTransform>();
  canvasRect.sizeDelta = {1080, 1920};
  auto& row = world.CreateGameObject("Row", &canvas.transform());
  auto& rect = row.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 1};
  // Anchors at 0 and 1 tie the row's width to the canvas, so the fitter has to move the right
  // offset to change it.
  rect.anchorMax = {1, 1};
  rect.SetOffsetMin({40, 0});
  auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
  group.spacing = 10;
  for (float w : {100.0f, 200.0f}) {
    auto& child = world.CreateGameObject("Cell", &row.transform());
    child.AddComponent<engine::RectTransform>().sizeDelta = {w, 50};
  }
  row.AddComponent<MathSizeUI>();
  world.Tick(0.02f);
  // Two cells of 100 and 200 plus one gap of 10.
  EXPECT_FLOAT_EQ(group.minWidth(), 310);
  // The left edge sits at 40, so the right edge belongs at 350. Measured from the canvas edge at
  // 1080 that is -730.
  EXPECT_FLOAT_EQ(rect.offsetMax().x, 310 - 1080 + 40);
  EXPECT_FLOAT_EQ(rect.rect().width, 310);
}

TEST(TilingSettingsTest, EachRendererKeepsItsOwnTilingBesideOtherProperties) {
  engine::World world;
  auto& go = world.CreateGameObject("Wall");
  auto& mesh = go.AddComponent<engine::MeshRenderer>();
  engine::MaterialPropertyBlock block;
  block.SetFloat("_Other", 2);
  // Set before the tiling component runs, so the test shows that it adds to the existing block and
  // does not replace it.
  mesh.SetPropertyBlock(block);
  auto& tiling = go.AddComponent<TilingSettings>();
  tiling.render = &mesh;
  tiling.tilingOffset = {2, 3, 0.5f, 0};
  world.Tick(0.02f);
  // The first two numbers are the scale and the last two the offset.
  EXPECT_EQ(mesh.propertyBlock().GetVector("_MainTex_ST"), (engine::Vector4{2, 3, 0.5f, 0}));
  EXPECT_FLOAT_EQ(mesh.propertyBlock().GetFloat("_Other"), 2);
}

}  // namespace
