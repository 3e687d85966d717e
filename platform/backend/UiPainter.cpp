#include "platform/backend/UiPainter.h"

#include <imgui.h>

#include <cmath>
#include <fstream>

#include "platform/backend/UiLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine::backend {

namespace {
// The atlas is rasterised once at this size; texts scale it (sharp up to about twice).
constexpr float kAtlasFontPixels = 48.0f;

ImU32 U32(Color c, float alphaScale = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a * alphaScale});
}

ImVec2 Aligned(const PixelRect& r, ImVec2 size, TextAnchor a) {
  int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = column == 0 ? r.x0 : column == 1 ? (r.x0 + r.x1 - size.x) / 2 : r.x1 - size.x;
  float y = row == 0 ? r.y0 : row == 1 ? (r.y0 + r.y1 - size.y) / 2 : r.y1 - size.y;
  return {x, y};
}

void PaintImage(ImDrawList& draw, const Image& image, const PixelRect& r) {
  float x1 = r.x1;
  // Filled images (health and progress bars) show their fill from the left.
  if (image.type == ImageType::Filled) x1 = r.x0 + (r.x1 - r.x0) * image.fillAmount();
  if (x1 <= r.x0) return;
  float rounding = image.sprite.empty() ? 0.0f : std::min(r.y1 - r.y0, r.x1 - r.x0) * 0.15f;
  draw.AddRectFilled({r.x0, r.y0}, {x1, r.y1}, U32(image.color), rounding);
}

void PaintSlider(ImDrawList& draw, const Slider& slider, const PixelRect& r) {
  float h = r.y1 - r.y0, mid = (r.y0 + r.y1) / 2;
  float x = r.x0 + (r.x1 - r.x0) * slider.normalizedValue();
  draw.AddRectFilled({r.x0, mid - h * 0.15f}, {r.x1, mid + h * 0.15f}, IM_COL32(0, 0, 0, 90));
  draw.AddRectFilled({r.x0, mid - h * 0.15f}, {x, mid + h * 0.15f}, IM_COL32(255, 255, 255, 200));
  draw.AddCircleFilled({x, mid}, h * 0.4f, IM_COL32(255, 255, 255, 255));
}
}  // namespace

void UiPainter::LoadFont(const std::string& fontFile) {
  ImGuiIO& io = ImGui::GetIO();
  if (!fontFile.empty() && std::ifstream(fontFile).good())
    font_ = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kAtlasFontPixels);
  if (!font_) font_ = io.Fonts->AddFontDefault();
}

void UiPainter::Paint(World& world, int width, int height, const Button* pressed) {
  draw_ = ImGui::GetBackgroundDrawList();
  const Camera* camera = Camera::main();
  for (const Canvas* canvas : CanvasesInDrawOrder(world)) {
    CanvasMapping map(*canvas, camera, height);
    if (map.visible()) PaintTree(canvas->gameObject(), map, pressed);
  }
  PaintAdvert(world, width, height);
}

void UiPainter::PaintTree(const GameObject& go, const CanvasMapping& map, const Button* pressed) {
  if (!go.activeInHierarchy()) return;
  if (auto* rt = go.GetComponent<RectTransform>()) {
    PixelRect r = map.Map(*rt);
    if (auto* image = go.GetComponent<Image>(); image && image->enabled())
      PaintImage(*draw_, *image, r);
    if (auto* slider = go.GetComponent<Slider>(); slider && slider->enabled())
      PaintSlider(*draw_, *slider, r);
    if (auto* button = go.GetComponent<Button>()) {
      if (button == pressed)
        draw_->AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, IM_COL32(0, 0, 0, 80));
      if (!button->interactable)
        draw_->AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, IM_COL32(128, 128, 128, 110));
    }
    if (auto* text = go.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
      float size = static_cast<float>(text->fontSize) * map.scale();
      ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, text->text.c_str());
      draw_->AddText(font_, size, Aligned(r, extent, text->alignment), U32(text->color),
                     text->text.c_str());
    }
  }
  const Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) PaintTree(t.GetChild(i).gameObject(), map, pressed);
}

void UiPainter::PaintAdvert(World& world, int width, int height) {
  const sdk::Ads* ads = world.FindSystem<sdk::Ads>();
  const sdk::Ads::Showing* showing = ads ? ads->showing() : nullptr;
  if (!showing) return;
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  draw_->AddRectFilled({0, 0}, {w, h}, IM_COL32(16, 18, 28, 245));
  float size = w * 0.07f;
  std::string title = std::string(sdk::AdKindName(showing->kind)) + " advert";
  std::string count = "ends in " + std::to_string(static_cast<int>(std::ceil(ads->timeLeft())));
  ImVec2 t = font_->CalcTextSizeA(size, FLT_MAX, 0, title.c_str());
  draw_->AddText(font_, size, {(w - t.x) / 2, h * 0.4f}, IM_COL32_WHITE, title.c_str());
  ImVec2 c = font_->CalcTextSizeA(size * 0.7f, FLT_MAX, 0, count.c_str());
  draw_->AddText(font_, size * 0.7f, {(w - c.x) / 2, h * 0.4f + t.y * 1.4f},
                 IM_COL32(200, 200, 210, 255), count.c_str());
  PixelRect x = AdCloseButton(width, height);
  draw_->AddCircleFilled({(x.x0 + x.x1) / 2, (x.y0 + x.y1) / 2}, (x.x1 - x.x0) / 2,
                         IM_COL32(255, 255, 255, 60));
  float pad = (x.x1 - x.x0) * 0.3f;
  draw_->AddLine({x.x0 + pad, x.y0 + pad}, {x.x1 - pad, x.y1 - pad}, IM_COL32_WHITE, 4);
  draw_->AddLine({x.x1 - pad, x.y0 + pad}, {x.x0 + pad, x.y1 - pad}, IM_COL32_WHITE, 4);
}

}  // namespace engine::backend
