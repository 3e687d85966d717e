#pragma once
// LayoutElement: overrides the sizes a layout group reads from an element. A negative size
// means "not set" (the element's own rectangle counts).
#include "platform/core/Component.h"

namespace engine {

template <class T>
class Reflection;

class LayoutElement : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<LayoutElement>& r);
  /// Left out of its group's layout entirely.
  bool ignoreLayout = false;
  /// Interface units; -1 when not set.
  float minWidth = -1.0f;
  float preferredWidth = -1.0f;
};

}  // namespace engine
