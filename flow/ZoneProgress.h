#pragma once
// ZoneProgress: the small line under the counters that fills as the zone being fought is
// taken: the share of its enemy tower's health already lost, full once the tower has fallen
// and until the next zone starts. Updated each frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Image;
}  // namespace engine

class ZoneProgress : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<ZoneProgress>& r);

  engine::Ref<engine::Image> fill;  // a Filled image

  void Update() override;
  /// The share of the zone taken, 0..1.
  static float Taken();
};
