#pragma once
// CanvasTurn: how an interface element is turned and scaled on its canvas. An element's
// Transform turns it about its pivot by its local z rotation and scales it there by its local
// x and y scale; its children go along. The rectangles (RectTransform::CanvasRect) are laid out
// unturned, as anchors and sizes say, and the turns of the element and of every element above
// it are applied to them afterwards: p -> (a*x + c*y + tx, b*x + d*y + ty) in canvas units.
#include "platform/core/Vector.h"
#include "platform/ui/Rect.h"

namespace engine {

class Transform;

struct CanvasTurn {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  /// The turn of `t` about `pivot` (canvas units): its local z rotation and x/y scale.
  static CanvasTurn Of(const Transform& t, Vector2 pivot);

  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// `inner` first, then this one.
  CanvasTurn After(const CanvasTurn& inner) const;
  /// The point that Apply maps to `p`; false when the turn squashes everything flat.
  bool Unapply(Vector2 p, Vector2& out) const;
};

/// Where a turned rectangle is drawn: its size after scaling, its centre, and its turn in
/// degrees (counter-clockwise) about that centre. A parent scaled unevenly under a turned
/// child would skew it; the size then follows the lengths of its turned sides.
struct TurnedRect {
  Vector2 centre;
  Vector2 size;
  float degrees = 0;

  static TurnedRect Of(const Rect& r, const CanvasTurn& turn);
};

}  // namespace engine
