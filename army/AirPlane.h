#pragma once
// AirPlane: a unit that flies; its march points lie at its flight height.
#include "army/UnitController.h"

namespace engine {
template <class T>
class Reflection;
}

class AirPlane : public UnitController {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<AirPlane>& r);

  float range = 3;   // half width (world x around 0) of the band of march points
  float height = 0;  // world y of every march point

 protected:
  engine::Vector3 TakeDestination() override;
};
