#pragma once
// TowerArrow: while the enemy tower of the zone being fought is off screen, an arrow at the
// screen's edge points to it (the arrow object is shown, placed and turned each late step,
// after the camera has moved); while the tower is on screen, fallen or absent, the arrow
// hides. It keeps `margin` canvas units from the sides and the bottom and stays below `top`
// units from the top (the counters and buttons).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
}  // namespace engine

class TowerArrow : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<TowerArrow>& r);

  engine::Ref<engine::GameObject> arrow;  // its rectangle anchored at the canvas's lower left
  float margin = 90;
  float top = 420;

  void LateUpdate() override;

 private:
  /// Where the arrow goes (canvas units) and its turn (degrees), or false to hide it.
  bool Place(engine::Vector2& at, float& degrees) const;
};
