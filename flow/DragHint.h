#pragma once
// DragHint: the first-run hint, a hand sweeping left and right over "DRAG TO MOVE", shown
// until the player's first drag of the joystick. The drag is stored under kShownKey (1), so
// the hint never shows again, and the hint switches its own object off. It waits hidden
// while the joystick is switched off (menus, windows) and while the game is paused.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Transform;
class GameObject;
}  // namespace engine

class DragHint : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<DragHint>& r);
  /// Stored setting: 1 once the player has dragged (the hint is done).
  static constexpr const char* kShownKey = "DragHintShown";
  /// A drag counts once the knob is this far from the centre (joystick units).
  static constexpr float kDragDistance = 20;

  engine::Ref<engine::Transform> hand;      // moved left and right
  engine::Ref<engine::GameObject> content;  // the hand and the words, hidden while waiting
  float sweep = 140;                        // how far the hand goes each side, canvas units

  void Start() override;
  void Update() override;
};
