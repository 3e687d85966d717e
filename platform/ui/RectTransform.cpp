#include "platform/ui/RectTransform.h"

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpEach(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + Mul(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  Vector2 change = value - offsetMin();
  sizeDelta -= change;
  anchoredPosition += Mul(change, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += Mul(change, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
  Vector2 parent = ParentCanvasRect().size();
  sizeDelta = size - Mul(parent, anchorMax - anchorMin);
}

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
  return nullptr;
}

bool RectTransform::IsOverlayRoot() const {
  const Canvas* c = GetComponent<Canvas>();
  return c && !c->isWorldSpace() && !parentRect();
}

Rect RectTransform::ParentCanvasRect() const {
  if (RectTransform* p = parentRect()) return p->CanvasRect();
  Vector2 size = Canvas::ReferenceSize();
  return {0, 0, size.x, size.y};
}

Rect RectTransform::rect() const {
  Rect r = CanvasRect();
  return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

Rect RectTransform::CanvasRect() const {
  // The parent is looked up once: it decides both the rectangle placed in and whether this
  // is an overlay root (which fills the reference area).
  Rect parent;
  Vector2 moved;
  if (RectTransform* p = parentRect()) {
    parent = p->CanvasRect();
    // Code that moves an element through its Transform (the joystick's base and knob) moves
    // its rectangle: the local x and y add to the anchored position.
    Vector3 local = transform().localPosition();
    moved = {local.x, local.y};
  } else {
    Vector2 reference = Canvas::ReferenceSize();
    parent = {0, 0, reference.x, reference.y};
    const Canvas* c = GetComponent<Canvas>();
    if (c && !c->isWorldSpace()) return parent;  // an overlay root fills the reference area
  }
  Vector2 size = Mul(parent.size(), anchorMax - anchorMin) + sizeDelta;
  Vector2 pivotAt = parent.min() + Mul(parent.size(), LerpEach(anchorMin, anchorMax, pivot)) +
                    anchoredPosition + moved;
  Vector2 lo = pivotAt - Mul(size, pivot);
  return {lo.x, lo.y, size.x, size.y};
}

CanvasTurn RectTransform::OwnTurn(const Rect& canvasRect) const {
  if (!parentRect()) return {};
  Vector2 pivotAt = canvasRect.min() + Mul(canvasRect.size(), pivot);
  return CanvasTurn::Of(transform(), pivotAt);
}

CanvasTurn RectTransform::Turn() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  return p->Turn().After(OwnTurn(CanvasRect()));
}

bool RectTransform::ContainsScreenPoint(Vector2 pixels) const {
  Vector2 at = Canvas::ScreenToCanvas(pixels);
  CanvasTurn turn = Turn();
  if (!turn.IsIdentity() && !turn.Unapply(at, at)) return false;
  return CanvasRect().Contains(at);
}

}  // namespace engine
