#pragma once
// UiPainter: draws every canvas of the scene with Dear ImGui's draw lists, between the
// backend's ImGui::NewFrame and ImGui::Render: images (colour, fill amount, "icon:" shapes),
// texts, buttons (darker while pressed, grey when not interactable), sliders, previews of the
// 3D parts of interface elements (PreviewAtlas.h), a notice while progress cannot be saved,
// and on top the advert panel with its countdown and close button while the simulated ads
// SDK shows one.
// A frame is first gathered as a UiFrame on the game's screen and settled (covered items
// dropped, world labels moved clear of the interface and of each other), then drawn, scaled
// to where that screen lands in the window (ScreenView.h); the settled frame stays readable
// until the next one (layout checks).
#include <string>

#include "platform/backend/PreviewAtlas.h"
#include "platform/backend/ScreenView.h"
#include "platform/backend/UiFrame.h"
#include "platform/ui/CanvasTurn.h"

struct ImFont;
struct ImDrawList;

namespace engine {
class World;
class Button;
class GameObject;
}  // namespace engine

namespace engine::backend {

class CanvasMapping;

class UiPainter {
 public:
  /// Loads the interface font from `fontFile` (a TrueType file) into ImGui's atlas; with an
  /// empty or unreadable file ImGui's own font is used. Call before the first frame.
  void LoadFont(const std::string& fontFile);
  /// Gathers and settles `world`'s interface on the game's `width` x `height` pixel screen;
  /// `pressed` is the button the pointer holds down (may be null). Needs only ImGui's font
  /// atlas, no frame.
  const UiFrame& Layout(World& world, int width, int height, const Button* pressed);
  /// Layout, then Draw on a window of the screen's own size.
  void Paint(World& world, int width, int height, const Button* pressed);
  /// Draws the frame last laid out on ImGui's background list (inside an ImGui frame), each
  /// item moved and scaled by `view` (in ImGui's units, window points); its previews as tiles
  /// of the atlas, which the renderer filled in between.
  void Draw(const ScreenView& view);
  /// Draw on a window of the screen's own size.
  void Draw();
  /// The tiles of the frame last laid out (their instances collected by Layout).
  const PreviewAtlas& previews() const { return previews_; }
  /// The frame last laid out (changeable between Layout and Draw: effects retouch it).
  const UiFrame& frame() const { return frame_; }
  UiFrame& frame() { return frame_; }
  /// The interface font (ImGui's own until LoadFont).
  ImFont* font() const { return font_; }

 private:
  /// `above`: the turn of the elements above `go` (RectTransform::Turn).
  void Gather(const GameObject& go, const CanvasMapping& map, const Button* pressed,
              const CanvasTurn& above);
  /// A text item of `text` at `pixels` letter height, aligned by `align` in `box`.
  UiItem TextItem(const std::string& text, float pixels, const PixelRect& box, TextAnchor align,
                  Color color) const;
  void GatherAdvert(World& world, int width, int height);
  /// A small line near the bottom while the stored progress cannot be saved
  /// (PlayerPrefs::SaveProblem), e.g. "progress can't be saved: disk full".
  void GatherSaveNotice(int width, int height);
  void DrawItem(const UiItem& item, const ScreenView& view);
  /// `item` in its window rectangle `r`, before its turn; its letters `textScale` times
  /// their height on the game's screen.
  void DrawUnturned(const UiItem& item, const PixelRect& r, float textScale);

  ImFont* font_ = nullptr;
  ImDrawList* draw_ = nullptr;
  UiFrame frame_;
  PreviewAtlas previews_;
  int previewCount_ = 0;  // tiles handed out in this layout
};

}  // namespace engine::backend
