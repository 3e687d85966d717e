#pragma once
// HorizontalLayoutGroup: lays its active children out in a row, left to right, and knows the
// width the row needs. A child's width is its LayoutElement's minWidth when set, else its own
// rectangle's width (children keep their sizes; the group places them).
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

template <class T>
class Reflection;

class RectTransform;

/// Inner margins in interface units.
struct RectOffset {
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<RectOffset>& r);
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
};

class HorizontalLayoutGroup : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<HorizontalLayoutGroup>& r);
  RectOffset padding;
  /// Units between neighbouring children.
  float spacing = 0.0f;

  /// padding.left + padding.right + the children's widths + spacing between them.
  float minWidth() const;
  /// Places the children along the row, top-aligned under padding.top.
  void ArrangeChildren() const;

  /// The row is arranged each late step, after game code changed it.
  void LateUpdate() override { ArrangeChildren(); }

 private:
  std::vector<RectTransform*> LaidOutChildren() const;
};

}  // namespace engine
