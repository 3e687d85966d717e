/*
 * Fits a fixed logical screen into a window and converts rectangles and points between the two.
 * Fit chooses the drawn area and centres it; the conversions then read the offset and sizes it
 * stored. Rectangles keep their top-left origin, while points come back with y growing upwards.
 * Scaled restates the same view in other units without fitting again.
 */
#include "platform/backend/ScreenView.h"

#include <algorithm>
#include <cmath>

namespace engine::backend {

ScreenView ScreenView::Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
  ScreenView v;
  v.windowWidth = std::max(1, windowWidth);
  v.windowHeight = std::max(1, windowHeight);
  v.logicalWidth = std::max(1, logicalWidth);
  v.logicalHeight = std::max(1, logicalHeight);
  // Compared in integers: a window of exactly the logical shape gets no bar at all.
  const long long across = static_cast<long long>(v.windowWidth) * v.logicalHeight;
  // The two aspect ratios are cross-multiplied, in long long so that large windows do not
  // overflow. A 1920 x 1080 window with a 1080 x 1920 screen gives 3686400 across and 1166400
  // down, so the height stays 1080, the width is 1166400 / 1920 = 607.5, rounded to 608, and x
  // becomes 656.
  const long long down = static_cast<long long>(v.windowHeight) * v.logicalWidth;
  if (across > down) {  // wider than the game: bars left and right
    v.height = v.windowHeight;
    v.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(down) /
                                                       static_cast<double>(v.logicalHeight))));
  } else {  // taller (or the same shape): bars above and below
    v.width = v.windowWidth;
    v.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(across) /
                                                        static_cast<double>(v.logicalWidth))));
  }
  v.x = (v.windowWidth - v.width) / 2;
  v.y = (v.windowHeight - v.height) / 2;
  return v;
}

float ScreenView::scaleX() const {
  return static_cast<float>(width) / static_cast<float>(logicalWidth);
}

float ScreenView::scaleY() const {
  return static_cast<float>(height) / static_cast<float>(logicalHeight);
}

PixelRect ScreenView::ToWindow(const PixelRect& r) const {
  const float sx = scaleX(), sy = scaleY();
  const auto ox = static_cast<float>(x), oy = static_cast<float>(y);
  return {ox + r.x0 * sx, oy + r.y0 * sy, ox + r.x1 * sx, oy + r.y1 * sy};
}

std::optional<Vector2> ScreenView::ToLogical(float windowX, float windowY) const {
  const float dx = windowX - static_cast<float>(x), dy = windowY - static_cast<float>(y);
  // Both edges count as inside, so a point exactly on the right edge maps to logicalWidth itself.
  if (dx < 0 || dy < 0 || dx > static_cast<float>(width) || dy > static_cast<float>(height))
    return std::nullopt;
  return ClampedToLogical(windowX, windowY);
}

Vector2 ScreenView::ClampedToLogical(float windowX, float windowY) const {
  const auto lw = static_cast<float>(logicalWidth), lh = static_cast<float>(logicalHeight);
  float lx = (windowX - static_cast<float>(x)) / scaleX();
  float ly = (windowY - static_cast<float>(y)) / scaleY();
  lx = std::clamp(lx, 0.0f, lw);
  ly = std::clamp(ly, 0.0f, lh);
  return {lx, lh - ly};  // the game's y grows upwards
}

ScreenView ScreenView::Scaled(float factor) const {
  auto s = [factor](int v) {
    return static_cast<int>(std::lround(static_cast<float>(v) * factor));
  };
  ScreenView v = *this;
  v.windowWidth = s(windowWidth);
  v.windowHeight = s(windowHeight);
  v.x = s(x);
  v.y = s(y);
  // At least one unit is kept, because ClampedToLogical divides by the scales derived from these
  // sizes.
  v.width = std::max(1, s(width));
  v.height = std::max(1, s(height));
  return v;
}

}  // namespace engine::backend
