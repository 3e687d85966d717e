#pragma once
// BoundsDrawer: an editing aid that shows a mesh's bounds while its object is selected. There
// is no editor in this build, so it does nothing; scenes may still carry it.
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

class BoundsDrawer : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name (none).
  static void Reflect(engine::Reflection<BoundsDrawer>& r);
};
