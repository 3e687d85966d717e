#pragma once
// ScreenLayout: what lies where on the screen for drawing and pointer presses alike: the
// canvases in drawing order (later ones on top) and the advert panel's close button.
#include <vector>

namespace engine {

class Canvas;
class World;

/// A rectangle of screen pixels with its origin at the top-left (the drawing convention).
struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // top-left and bottom-right corners
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

/// Root canvases of the active scene in drawing order: world-space ones first, then overlays
/// by sortingOrder (scene order among equals).
std::vector<const Canvas*> CanvasesInDrawOrder(const World& world);

/// The close button of the advert panel on a `width` x `height` screen.
ScreenRect AdvertCloseRect(int width, int height);

}  // namespace engine
