#pragma once
// UiLayout: where interface rectangles land on the window. Pixel rectangles here have their
// origin at the window's top-left (ImGui's convention); canvas units have theirs at the
// bottom-left, on the 1080-wide reference of overlay canvases.
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/ScreenLayout.h"

namespace engine {
class World;
class Canvas;
class Camera;
class RectTransform;
}  // namespace engine

namespace engine::backend {

struct PixelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // top-left and bottom-right corners
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

/// Maps the rectangles of one canvas to window pixels.
class CanvasMapping {
 public:
  /// An overlay canvas on a `height`-pixel window (Canvas::ScaleFactor gives its scale), or a
  /// world-space canvas facing `camera`. `visible` is false when a world canvas is behind it.
  CanvasMapping(const Canvas& canvas, const Camera* camera, int height);
  bool visible() const { return visible_; }
  /// A world canvas's distance in front of the camera (0 for overlays).
  float depth() const { return depth_; }
  bool isWorld() const { return world_; }
  /// Pixels per canvas unit (text sizes scale with it).
  float scale() const { return scale_; }
  PixelRect Map(const RectTransform& rt) const;
  /// A rectangle of canvas units in pixels.
  PixelRect Map(const Rect& r) const;

 private:
  float scale_ = 1, originX_ = 0, originY_ = 0;  // pixels of the canvas's lower-left corner
  int height_ = 0;
  bool visible_ = true;
  bool world_ = false;
  float depth_ = 0;
};

// Shared with the pointer dispatcher (platform/ui/ScreenLayout.h).
using engine::CanvasesInDrawOrder;

/// The close button of the advert panel on a `width` x `height` window.
PixelRect AdCloseButton(int width, int height);

}  // namespace engine::backend
