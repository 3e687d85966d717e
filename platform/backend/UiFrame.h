#pragma once
// UiFrame: what the interface draws in one frame, as plain items in drawing order, before any
// ImGui call. UiPainter gathers it from the canvases, settles it (see Settle) and then draws
// it; tests and `marchline play --layout` read the same items, so what they check is what was
// drawn. Rectangles are window pixels with the origin at the top-left.
#include <string>
#include <vector>

#include "platform/backend/ScreenView.h"
#include "platform/backend/UiLayout.h"
#include "platform/core/Color.h"
#include "platform/ui/Text.h"

namespace engine {
class GameObject;
}

namespace engine::backend {

struct UiItem {
  /// Preview: the 3D parts of an interface element (a hat, a figure in a colour) rendered
  /// into a tile of the preview atlas and drawn as that tile (PreviewAtlas.h).
  enum class Kind { Image, Text, Slider, Shade, Preview };
  Kind kind = Kind::Image;
  PixelRect rect;        // the element's rectangle; for a text, the box of its glyphs
  Color color;           // tint (a text's letters, an image's fill)
  std::string text;      // a text's string
  float fontPixels = 0;  // a text's letter height in pixels
  std::string sprite;    // an image's picture ("icon:..." names are drawn as shapes)
  float fill = 1;        // an image's fill amount (Filled images), a slider's value 0..1
  bool filled = false;   // the image shows `fill` of its width from the left
  float angle = 0;       // turn in degrees, counter-clockwise about the rectangle's centre
                         // (the element's Transform's z angle and those above it)
  int tile = -1;         // a preview's tile in the atlas, in gathering order
  bool world = false;    // on a world-space canvas (labels and bars above objects)
  float depth = 0;       // world items: distance from the camera (nearer ones win room)
  std::string path;      // a name given by the painter ("advert"); else see `source`
  /// The element's scene object, valid until the world's next frame (its scene path is
  /// worked out only when the layout is written).
  const GameObject* source = nullptr;
};

/// `item`'s path: `path` when set, else its source's scene path ("/UI/Money/Value").
std::string PathOf(const UiItem& item);

struct UiFrame {
  int width = 0, height = 0;
  std::vector<UiItem> items;  // drawing order: world canvases first, then overlays
};

/// Settles a gathered frame before it is drawn:
/// 1. An item lying wholly under a later image or shade at least `kCoverAlpha` opaque is
///    dropped: a cover over a buy button hides its label, a window over another hides it, a
///    full-window shade hides the world's labels and bars.
/// 2. World labels (texts of world canvases) are placed where they can be read: inside the
///    window less `margin` pixels, off every overlay item still drawn (counters, buttons,
///    windows) and off each other. Nearer objects choose first; a label that finds no room
///    within a short distance of its object is dropped, as is one whose object is off screen.
void Settle(UiFrame& frame, float margin);

/// Opacity from which an image hides what lies wholly under it.
constexpr float kCoverAlpha = 0.6f;

/// `frame` (laid out on the game's screen) as it is drawn in a window through `view`: its
/// size the window's, every rectangle and letter height moved and scaled.
UiFrame InWindow(const UiFrame& frame, const ScreenView& view);

/// `frame` as JSON: {"width", "height", "items": [{"kind", "path", "rect": [x0, y0, x1, y1],
/// "text"?, "sprite"?, "angle"? (degrees, when turned), "world"}]}.
std::string LayoutJson(const UiFrame& frame);

/// True when the rectangles share more than a sliver (`slack` pixels on each side).
bool Overlap(const PixelRect& a, const PixelRect& b, float slack = 0.5f);

}  // namespace engine::backend
