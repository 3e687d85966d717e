#pragma once
// HatButtons: the hat grid of the skin screen. Unlocked hats come first and can be put on;
// locked ones wear the "blocked" material. A rewarded video (or key X) unlocks a random hat.
#include <vector>

#include "cosmetics/SkinBut.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class Transform;
}  // namespace engine

class HatButtons : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<HatButtons>& r);

  std::vector<engine::Ref<SkinBut>> buttons;  // button i is hat i
  engine::Ref<engine::Transform> hatParrent;  // the hats the previews were made from
  engine::MaterialPtr blockedMaterial;
  engine::Ref<engine::GameObject> unlockRandom;  // the rewarded random-unlock button
  engine::Color backColor = engine::Color::white();
  engine::Color activeColor = engine::Color::white();
  engine::Vector3 Rotation;  // the previews' turn, degrees
  engine::Ref<SkinBut> _lastBut;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// The random-unlock button: a rewarded video under "random_hat".
  void UnlockHatByRewarded();

 private:
  void Click(int id);
  void UnlockRandom();
};
