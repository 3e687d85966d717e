#pragma once
// UiPainter: draws every canvas of the scene with Dear ImGui's draw lists, between the
// backend's ImGui::NewFrame and ImGui::Render: images (colour, fill amount), texts, buttons
// (darker while pressed, grey when not interactable), sliders, and on top the advert panel
// with its countdown and close button while the simulated ads SDK shows one.
#include <string>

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
  /// Draws `world`'s interface on a `width` x `height` window; `pressed` is the button the
  /// pointer holds down (may be null).
  void Paint(World& world, int width, int height, const Button* pressed);

 private:
  void PaintTree(const GameObject& go, const CanvasMapping& map, const Button* pressed);
  void PaintAdvert(World& world, int width, int height);

  ImFont* font_ = nullptr;
  ImDrawList* draw_ = nullptr;
};

}  // namespace engine::backend
