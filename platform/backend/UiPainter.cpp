/*
 * Builds the interface as a flat list of items and later replays that list into ImGui. Layout
 * walks the canvases through Gather, appends the save notice and the advert, settles the list and
 * hands it to the preview atlas; Draw then maps each item through the view and emits its shapes.
 * Both halves share frame_, so Draw shows whatever the last Layout left there, including changes
 * made in between. LoadFont has to come before a Layout that holds text, because TextItem measures
 * with font_.
 */
#include "platform/backend/UiPainter.h"

#include <imgui.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/backend/UiIcons.h"
#include "platform/backend/UiLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Ads.h"
#include "platform/storage/PlayerPrefs.h"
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
// World labels keep this share of the window's width from its edges.
constexpr float kMarginShare = 0.015f;

ImU32 U32(Color c, float alphaScale = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a * alphaScale});
}

ImVec2 Aligned(const PixelRect& r, ImVec2 size, TextAnchor a) {
  // The anchor is read as a cell of a 3 x 3 grid numbered row by row: 5 gives column 2, row 1,
  // which is right-aligned and vertically centred. Text larger than the box is not shrunk or
  // clipped; it runs over the edges.
  int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = column == 0 ? r.x0 : column == 1 ? (r.x0 + r.x1 - size.x) / 2 : r.x1 - size.x;
  float y = row == 0 ? r.y0 : row == 1 ? (r.y0 + r.y1 - size.y) / 2 : r.y1 - size.y;
  return {x, y};
}

/// True when `go` or a child of it that is no interface element has an enabled mesh.
bool HasMeshes(const GameObject& go) {
  if (auto* r = go.GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh) return true;
  const Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i).gameObject();
    // A child with a RectTransform is left out because Gather visits it as an element of its own,
    // and its meshes would otherwise appear in two previews.
    if (child.activeSelf() && !child.GetComponent<RectTransform>() && HasMeshes(child)) return true;
  }
  return false;
}

/// Turns the vertices from `first` on by `degrees` counter-clockwise on screen about the
/// centre of `r` (window pixels, y down).
void TurnVertices(ImDrawList& draw, int first, const PixelRect& r, float degrees) {
  float radians = degrees * std::numbers::pi_v<float> / 180;
  float cs = std::cos(radians), sn = std::sin(radians);
  float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
  for (int i = first; i < draw.VtxBuffer.Size; ++i) {
    ImVec2& p = draw.VtxBuffer[i].pos;
    float dx = p.x - cx, dy = p.y - cy;
    // The signs match Frame::P in UiIcons.cpp: at 90 degrees a vertex 10 pixels right of the
    // centre ends 10 pixels above it.
    p = {cx + dx * cs + dy * sn, cy - dx * sn + dy * cs};
  }
}

// An empty `path` makes PathOf fall back on the item's source, so a shade without a source object
// needs a path of its own.
UiItem Shade(const PixelRect& r, Color c, const std::string& path) {
  UiItem item;
  item.kind = UiItem::Kind::Shade;
  item.rect = r;
  item.color = c;
  item.path = path;
  return item;
}

void DrawImage(ImDrawList& draw, const UiItem& image, const PixelRect& r) {
  // Icons get the angle here because DrawItem does not turn their vertices. An unknown icon name
  // returns false and is drawn as a rectangle below.
  if (DrawIcon(draw, image.sprite, r, U32(image.color), image.angle)) return;
  float x1 = r.x1;
  // Filled images (health and progress bars) show their fill from the left.
  if (image.filled) x1 = r.x0 + (r.x1 - r.x0) * image.fill;
  // An empty bar draws nothing. A bar from 100 to 300 filled to 0.25 ends at 150.
  if (x1 <= r.x0) return;
  // An image with a sprite name gets corners rounded by 15% of its shorter side, 6 pixels for 200
  // x 40; one without a sprite keeps square corners.
  float rounding = image.sprite.empty() ? 0.0f : std::min(r.y1 - r.y0, r.x1 - r.x0) * 0.15f;
  draw.AddRectFilled({r.x0, r.y0}, {x1, r.y1}, U32(image.color), rounding);
}

void DrawSlider(ImDrawList& draw, const UiItem& slider, const PixelRect& r) {
  float h = r.y1 - r.y0, mid = (r.y0 + r.y1) / 2;
  // The knob's centre runs from edge to edge, so at 0 and 1 the knob sticks out of the rectangle
  // by its radius, 0.4 of the height.
  float x = r.x0 + (r.x1 - r.x0) * slider.fill;
  draw.AddRectFilled({r.x0, mid - h * 0.15f}, {r.x1, mid + h * 0.15f}, IM_COL32(0, 0, 0, 90));
  draw.AddRectFilled({r.x0, mid - h * 0.15f}, {x, mid + h * 0.15f}, IM_COL32(255, 255, 255, 200));
  draw.AddCircleFilled({x, mid}, h * 0.4f, IM_COL32(255, 255, 255, 255));
}
}  // namespace

void UiPainter::LoadFont(const std::string& fontFile) {
  ImGuiIO& io = ImGui::GetIO();
  // The file is opened first because ImGui may assert on a font file it cannot read.
  if (!fontFile.empty() && std::ifstream(fontFile).good())
    font_ = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kAtlasFontPixels);
  // Also covers a file that opens but yields no font.
  if (!font_) font_ = io.Fonts->AddFontDefault();
  previews_.Reserve(*io.Fonts);
}

const UiFrame& UiPainter::Layout(World& world, int width, int height, const Button* pressed) {
  frame_.width = width;
  frame_.height = height;
  // The list is reused from frame to frame, so references to items of the previous layout end
  // here.
  frame_.items.clear();
  previewCount_ = 0;
  // May be null: overlay canvases do not use it, and CanvasMapping marks world canvases invisible
  // without it.
  const Camera* camera = Camera::main();
  for (const Canvas* canvas : CanvasesInDrawOrder(world)) {
    CanvasMapping map(*canvas, camera, height);
    if (map.visible()) Gather(canvas->gameObject(), map, pressed, {});
  }
  // The notice follows the canvases and the advert follows the notice, since later items are drawn
  // on top and an opaque later item can remove earlier ones in Settle.
  GatherSaveNotice(width, height);
  GatherAdvert(world, width, height);
  // Settle compares items with those after them, so it needs the complete list. On a 1080-pixel
  // screen the margin is 16.2 pixels.
  Settle(frame_, kMarginShare * static_cast<float>(width));
  if (!previews_.placed()) previews_.Place(*ImGui::GetIO().Fonts);
  // Runs on the settled list, so previews that Settle dropped are no longer in it. The remaining
  // ones keep the tile numbers Gather gave them, which may leave gaps.
  previews_.Collect(frame_);
  return frame_;
}

// Leaves no room between the two steps; a caller that retouches the frame or renders preview tiles
// first calls Layout and Draw itself.
void UiPainter::Paint(World& world, int width, int height, const Button* pressed) {
  Layout(world, width, height, pressed);
  Draw();
}

void UiPainter::Draw() {
  Draw(ScreenView::Fit(frame_.width, frame_.height, frame_.width, frame_.height));
}

void UiPainter::Draw(const ScreenView& view) {
  // Fetched anew for each Draw because the list belongs to the current ImGui frame; DrawItem and
  // DrawUnturned use it through draw_.
  draw_ = ImGui::GetBackgroundDrawList();
  // Nothing of the interface spills onto the bars beside the game's screen.
  draw_->PushClipRect(
      {static_cast<float>(view.x), static_cast<float>(view.y)},
      {static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height)});
  for (const UiItem& item : frame_.items) DrawItem(item, view);
  draw_->PopClipRect();
}

UiItem UiPainter::TextItem(const std::string& text, float pixels, const PixelRect& box,
                           TextAnchor align, Color color) const {
  // FLT_MAX and a wrap width of 0 mean no width limit and no wrapping, so a long text stays on its
  // line.
  ImVec2 extent = font_->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str());
  ImVec2 at = Aligned(box, extent, align);
  UiItem item;
  item.kind = UiItem::Kind::Text;
  // The glyphs' own box replaces the element's, so Settle tests and moves what is really visible.
  item.rect = {at.x, at.y, at.x + extent.x, at.y + extent.y};
  item.color = color;
  item.text = text;
  item.fontPixels = pixels;
  return item;
}

void UiPainter::Gather(const GameObject& go, const CanvasMapping& map, const Button* pressed,
                       const CanvasTurn& above) {
  // Ends the whole branch: children of an inactive object are not visited.
  if (!go.activeInHierarchy()) return;
  float angle = 0, textScale = 1;
  // Captures by reference, so items added after the turn is worked out below carry the final
  // angle.
  auto add = [&](UiItem item) {
    item.source = &go;
    item.world = map.isWorld();
    item.depth = map.depth();
    item.angle = angle;
    frame_.items.push_back(std::move(item));
  };
  CanvasTurn turn = above;
  if (auto* rt = go.GetComponent<RectTransform>()) {
    Rect laid = rt->CanvasRect();
    // Turns add up on the way down. An object without a RectTransform passes the turn from above
    // to its children unchanged.
    turn = above.After(rt->OwnTurn(laid));
    PixelRect r = map.Map(laid);
    if (!turn.IsIdentity()) {
      // Drawn unturned at its turned centre and size, then turned about that centre.
      TurnedRect placed = TurnedRect::Of(laid, turn);
      // Map takes a corner and a size: a centre of (100, 50) and a size of 40 x 20 become the
      // corner (80, 40).
      r = map.Map(Rect{placed.centre.x - placed.size.x / 2, placed.centre.y - placed.size.y / 2,
                       placed.size.x, placed.size.y});
      angle = placed.degrees;
      // Letters follow the element's scaled height: 50 units laid out and 75 placed give 1.5, so
      // font size 20 at map scale 2 becomes 60 pixels. A zero height keeps 1 and avoids the
      // division.
      if (laid.height > 0) textScale = placed.size.y / laid.height;
    }
    if (auto* image = go.GetComponent<Image>(); image && image->enabled()) {
      UiItem item;
      item.rect = r;
      item.color = image->color;
      item.sprite = image->sprite;
      item.filled = image->type == ImageType::Filled;
      item.fill = image->fillAmount();
      add(std::move(item));
    }
    if (auto* slider = go.GetComponent<Slider>(); slider && slider->enabled()) {
      UiItem item;
      item.kind = UiItem::Kind::Slider;
      item.rect = r;
      item.color = Color::white();
      item.fill = slider->normalizedValue();
      add(std::move(item));
    }
    if (auto* button = go.GetComponent<Button>()) {
      // Both button shades (alpha about 0.31 and 0.43) stay below kCoverAlpha; at 0.6 or more
      // Settle would take them for covers and drop the button's image under them.
      if (button == pressed) add(Shade(r, {0, 0, 0, 80 / 255.0f}, ""));
      if (!button->interactable) add(Shade(r, {0.5f, 0.5f, 0.5f, 110 / 255.0f}, ""));
    }
    if (HasMeshes(go)) {
      UiItem item;
      item.kind = UiItem::Kind::Preview;
      item.rect = r;
      item.color = Color::white();
      // Counts on past the atlas's capacity; DrawUnturned skips tiles from kTiles up.
      item.tile = previewCount_++;
      add(std::move(item));
    }
    if (auto* text = go.GetComponent<Text>(); text && text->enabled() && !text->text.empty())
      add(TextItem(text->text, static_cast<float>(text->fontSize) * map.scale() * textScale, r,
                   text->alignment, text->color));
  }
  const Transform& t = go.transform();
  // Children come after their parent's items and are therefore drawn over them, a button's shade
  // included.
  for (int i = 0; i < t.childCount(); ++i) Gather(t.GetChild(i).gameObject(), map, pressed, turn);
}

void UiPainter::GatherSaveNotice(int width, int height) {
  const std::string notice = PlayerPrefs::SaveProblem();
  if (notice.empty()) return;
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  // The box has no height: with an upper anchor the text hangs from its top line, at 95.5% of the
  // screen's height, and is centred across the width.
  UiItem t = TextItem(notice, w * 0.027f, {0, h * 0.955f, w, h * 0.955f}, TextAnchor::UpperCenter,
                      {1, 0.85f, 0.35f, 1});
  t.path = "save-notice";
  frame_.items.push_back(std::move(t));
}

void UiPainter::GatherAdvert(World& world, int width, int height) {
  const sdk::Ads* ads = world.FindSystem<sdk::Ads>();
  const sdk::Ads::Showing* showing = ads ? ads->showing() : nullptr;
  if (!showing) return;
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  // Covers the whole screen at alpha 0.96, above kCoverAlpha, so Settle removes the items gathered
  // earlier that lie wholly on screen.
  frame_.items.push_back(
      Shade({0, 0, w, h}, {16 / 255.0f, 18 / 255.0f, 28 / 255.0f, 245 / 255.0f}, "advert"));
  float size = w * 0.07f;
  std::string title = std::string(sdk::AdKindName(showing->kind)) + " advert";
  // Rounded up, so 2.1 seconds left reads 3 and 0 appears only once no time remains.
  std::string count = "ends in " + std::to_string(static_cast<int>(std::ceil(ads->timeLeft())));
  UiItem t =
      TextItem(title, size, {0, h * 0.4f, w, h * 0.4f}, TextAnchor::UpperCenter, Color::white());
  // Measured from the title's real bottom edge, so the countdown clears it whatever the font. At
  // 1080 pixels wide the title is 75.6 high and the gap 30.24.
  float below = t.rect.y1 + size * 0.4f;
  UiItem c = TextItem(count, size * 0.7f, {0, below, w, below}, TextAnchor::UpperCenter,
                      {200 / 255.0f, 200 / 255.0f, 210 / 255.0f, 1});
  t.path = c.path = "advert";
  frame_.items.push_back(std::move(t));
  frame_.items.push_back(std::move(c));
  UiItem close;
  close.rect = AdCloseButton(width, height);
  close.color = Color::white();
  close.sprite = "icon:close";
  close.path = "advert/close";
  // Added last, so it is drawn over the panel and no later item can cover it in Settle.
  frame_.items.push_back(std::move(close));
}

void UiPainter::DrawItem(const UiItem& item, const ScreenView& view) {
  const PixelRect r = view.ToWindow(item.rect);
  // Icons turn themselves; everything else is drawn unturned and its vertices turned after.
  const bool turnAfter =
      item.angle != 0 && !(item.kind == UiItem::Kind::Image && IsIcon(item.sprite));
  // Remembers where this item's vertices begin, so that the turn leaves everything drawn before it
  // alone.
  const int firstVertex = draw_->VtxBuffer.Size;
  DrawUnturned(item, r, view.scaleY());
  if (turnAfter) TurnVertices(*draw_, firstVertex, r, item.angle);
}

void UiPainter::DrawUnturned(const UiItem& item, const PixelRect& r, float textScale) {
  switch (item.kind) {
    case UiItem::Kind::Image:
      DrawImage(*draw_, item, r);
      break;
    case UiItem::Kind::Slider:
      DrawSlider(*draw_, item, r);
      break;
    case UiItem::Kind::Shade:
      draw_->AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, U32(item.color));
      break;
    case UiItem::Kind::Text:
      draw_->AddText(font_, item.fontPixels * textScale, {r.x0, r.y0}, U32(item.color),
                     item.text.c_str());
      break;
    case UiItem::Kind::Preview: {
      // Before the atlas is placed, or for a tile beyond its capacity, the preview is left out;
      // the element's other items are still drawn.
      if (!previews_.placed() || item.tile >= PreviewAtlas::kTiles) break;
      // Square, centred in its rectangle.
      float side = std::min(r.x1 - r.x0, r.y1 - r.y0);
      ImVec2 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
      auto uv = previews_.TileUv(item.tile);
      // Previews come from the same texture as the font's glyphs. The first two values of `uv` are
      // the tile's top-left corner, the last two its bottom-right.
      draw_->AddImage(ImGui::GetIO().Fonts->TexID, {c.x - side / 2, c.y - side / 2},
                      {c.x + side / 2, c.y + side / 2}, {uv[0], uv[1]}, {uv[2], uv[3]});
      break;
    }
  }
}

}  // namespace engine::backend
