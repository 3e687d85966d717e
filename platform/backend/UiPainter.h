#pragma once
// UiPainter: draws every canvas of the scene with Dear ImGui's draw lists, between the
// backend's ImGui::NewFrame and ImGui::Render: images (colour, fill amount, "icon:" shapes),
// texts, buttons (darker while pressed, grey when not interactable), sliders, and on top the
// advert panel with its countdown and close button while the simulated ads SDK shows one.
// A frame is first gathered as a UiFrame and settled (covered items dropped, world labels
// moved clear of the interface and of each other), then drawn; the settled frame stays
// readable until the next one (layout checks).
#include <string>

#include "platform/backend/UiFrame.h"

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
  /// Gathers and settles `world`'s interface on a `width` x `height` window; `pressed` is the
  /// button the pointer holds down (may be null). Needs only ImGui's font atlas, no frame.
  const UiFrame& Layout(World& world, int width, int height, const Button* pressed);
  /// Layout, then draws the frame on ImGui's background list (inside an ImGui frame).
  void Paint(World& world, int width, int height, const Button* pressed);
  /// The frame last laid out.
  const UiFrame& frame() const { return frame_; }

 private:
  void Gather(const GameObject& go, const CanvasMapping& map, const Button* pressed);
  /// A text item of `text` at `pixels` letter height, aligned by `align` in `box`.
  UiItem TextItem(const std::string& text, float pixels, const PixelRect& box, TextAnchor align,
                  Color color) const;
  void GatherAdvert(World& world, int width, int height);
  void Draw(const UiItem& item);

  ImFont* font_ = nullptr;
  ImDrawList* draw_ = nullptr;
  UiFrame frame_;
};

}  // namespace engine::backend
