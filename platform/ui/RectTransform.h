#pragma once
// RectTransform: the rectangle of an interface element, beside its Transform, relative to the
// rectangle of the nearest RectTransform above it (or the overlay canvas area).
//
// Anchors are fractions (0..1) of the parent rectangle; the element's size is the anchored
// span plus `sizeDelta`, and its `pivot` (fractions of its own size) sits at the anchor point
// chosen by the pivot, moved by `anchoredPosition` and by the Transform's local x and y (0
// unless code moves the element through its Transform). offsetMin/offsetMax are the
// lower-left and upper-right edges relative to their anchors; setting one moves only that edge.
// The Transform's z rotation and x/y scale turn and scale the laid-out rectangle about its
// pivot, with everything below it (CanvasTurn.h); a root of an interface takes neither.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/CanvasTurn.h"
#include "platform/ui/Rect.h"

namespace engine {

template <class T>
class Reflection;

class RectTransform : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<RectTransform>& r);
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  void SetSizeWithCurrentAnchors(Vector2 size);

  /// The rectangle in its own space: the pivot is the origin.
  Rect rect() const;
  /// The rectangle in units of the root canvas, from its lower-left corner. A root with a
  /// Canvas (overlay) covers the whole canvas area.
  Rect CanvasRect() const;
  /// How this element and those above it are turned and scaled on the canvas: CanvasRect's
  /// corners go through it to where they are drawn.
  CanvasTurn Turn() const;
  /// The turn of this element alone, about the pivot of `canvasRect` (its CanvasRect).
  CanvasTurn OwnTurn(const Rect& canvasRect) const;
  /// True when a screen point (pixels, origin bottom-left) falls on this rectangle of an
  /// overlay canvas, as turned and scaled (pointer presses on buttons).
  bool ContainsScreenPoint(Vector2 pixels) const;
  /// The RectTransform above this one, or nullptr at the root of an interface.
  RectTransform* parentRect() const;

 private:
  bool IsOverlayRoot() const;
  Rect ParentCanvasRect() const;
};

}  // namespace engine
