#pragma once
// Graphic: the base of visible interface elements (Text, Image): a tint colour and whether
// pointer presses stop at it.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {

template <class T>
class Reflection;

class Graphic : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Graphic>& r);
  Color color = Color::white();
  /// Presses on it are caught (and do not reach what lies below).
  bool raycastTarget = true;
};

}  // namespace engine
