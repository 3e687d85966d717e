#pragma once
// ScreenView: where the game's fixed screen lands in a window of any size. The game always
// runs on the same logical screen (kLogicalWidth x kLogicalHeight pixels: what it reads as
// its screen size, lays its interface out on and gets pointer positions in), so that a
// script or a recording plays the same at every window size; only the drawing is scaled.
// The logical screen keeps its shape: it is drawn as large as the window allows, centred,
// with bars left and right (a wider window) or above and below (a taller one).
#include <optional>

#include "platform/backend/UiLayout.h"
#include "platform/core/Vector.h"

namespace engine::backend {

inline constexpr int kLogicalWidth = 1080, kLogicalHeight = 1920;

struct ScreenView {
  /// The view of a `logicalWidth` x `logicalHeight` screen in a `windowWidth` x
  /// `windowHeight` window (any unit: drawable pixels or window points). The drawn area is
  /// whole units, centred (an odd unit left over goes to the right or bottom bar).
  static ScreenView Fit(int windowWidth, int windowHeight, int logicalWidth = kLogicalWidth,
                        int logicalHeight = kLogicalHeight);

  int windowWidth = kLogicalWidth, windowHeight = kLogicalHeight;
  int logicalWidth = kLogicalWidth, logicalHeight = kLogicalHeight;
  /// The drawn area in window units, from the window's top-left corner.
  int x = 0, y = 0, width = kLogicalWidth, height = kLogicalHeight;

  /// Window units per logical pixel, across and down (equal but for rounding).
  float scaleX() const;
  float scaleY() const;
  /// A rectangle of logical pixels (origin top-left) in window units (origin top-left).
  PixelRect ToWindow(const PixelRect& logical) const;
  /// A window point (origin top-left) on the game's screen (pixels, origin bottom-left);
  /// empty on the bars.
  std::optional<Vector2> ToLogical(float windowX, float windowY) const;
  /// As ToLogical, with points on the bars moved to the nearest edge of the game's screen
  /// (a drag that leaves the picture goes on along its edge).
  Vector2 ClampedToLogical(float windowX, float windowY) const;
  /// The same view in other units: `factor` window units per unit of this one (drawable
  /// pixels per window point and back).
  ScreenView Scaled(float factor) const;
};

}  // namespace engine::backend
