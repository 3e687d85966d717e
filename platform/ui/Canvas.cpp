/*
 * Converts between screen pixels and canvas units by one width-based factor: a 540 x 960 screen
 * gives 0.5 and a canvas 1080 x 1920 units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace engine {

float Canvas::ScaleFactor() {
  return static_cast<float>(std::max(1, Screen::width())) / kReferenceWidth;
}

Vector2 Canvas::ReferenceSize() {
  return {kReferenceWidth, static_cast<float>(Screen::height()) / ScaleFactor()};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixels) { return pixels / ScaleFactor(); }

Vector2 Canvas::CanvasToScreen(Vector2 units) { return units * ScaleFactor(); }

}  // namespace engine
