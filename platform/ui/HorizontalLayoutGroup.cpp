/*
 * Lays children out in a row by rewriting their anchors, size and anchored position. The width
 * query and the placing pass share the same child filter and width rule, so the reported width
 * matches the placed row.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
float WidthOf(const RectTransform& r) {
  const LayoutElement* e = r.GetComponent<LayoutElement>();
  if (e && e->minWidth >= 0) return e->minWidth;
  return r.rect().width;
}
}  // namespace

std::vector<RectTransform*> HorizontalLayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf()) continue;
    const LayoutElement* e = go.GetComponent<LayoutElement>();
    if (e && e->ignoreLayout) continue;
    if (auto* r = go.GetComponent<RectTransform>()) out.push_back(r);
  }
  return out;
}

float HorizontalLayoutGroup::minWidth() const {
  auto children = LaidOutChildren();
  float width = padding.horizontal();
  for (const RectTransform* r : children) width += WidthOf(*r);
  if (children.size() > 1) width += spacing * static_cast<float>(children.size() - 1);
  return width;
}

void HorizontalLayoutGroup::ArrangeChildren() const {
  float x = padding.left;
  for (RectTransform* r : LaidOutChildren()) {
    float w = WidthOf(*r);
    // Both sizes are read before the anchors collapse to one point, because a stretched child's
    // size depends on its anchor span.
    float h = r->rect().height;
    // Anchored to the upper-left corner so the row grows to the right.
    r->anchorMin = r->anchorMax = {0, 1};
    r->sizeDelta = {w, h};
    // With padding left 10 and top 5, a centred pivot and a 100 x 40 child, this gives (60, -25).
    r->anchoredPosition = {x + w * r->pivot.x, -padding.top - h * (1 - r->pivot.y)};
    x += w + spacing;
  }
}

}  // namespace engine
