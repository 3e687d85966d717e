#pragma once
// goldDiggery: a digger that throws gold pieces out around itself, as long as fewer than
// goldCapacity of its pieces lie around. The hero picking one up frees a place.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
class GameObject;
}  // namespace engine

namespace Legacy {

class goldDiggery : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<goldDiggery>& r);

  /// Seconds from one animation of digging to the throw.
  static constexpr float kDigTime = 0.2f;

  /// Seconds after each thrown piece.
  float cooldown = 1;
  /// Most pieces of this digger lying around at once.
  int goldCapacity = 3;
  /// Pieces out now; a pick-up lowers it.
  int goldCurrent = 0;
  engine::Ref<engine::GameObject> goldTemplate;
  /// Throw velocity scale (x sideways, y up, z forward), world units per second.
  engine::Vector3 force{1, 5, 1};
  engine::Ref<engine::Animator> animator;

  void Start() override;

 private:
  engine::Routine Dig();
  void Throw();
};

}  // namespace Legacy
