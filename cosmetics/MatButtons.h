#pragma once
// MatButtons: the body-material grid of the skin screen. Unlocked materials come first and
// can be put on; locked ones show the "blocked" swatch. A rewarded video (or key Z) unlocks
// a random material.
#include <vector>

#include "cosmetics/MatBut.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
}

class SkinChanger;

class MatButtons : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MatButtons>& r);

  std::vector<engine::Ref<MatBut>> buttons;  // button i is material i
  engine::Ref<::SkinChanger> SkinChanger;    // the catalogue the swatches were made from
  engine::MaterialPtr blockedMaterial;
  engine::Ref<engine::GameObject> unlockRandom;
  engine::Color backColor = engine::Color::white();
  engine::Color activeColor = engine::Color::white();
  engine::Ref<MatBut> _lastBut;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// The random-unlock button: a rewarded video under "random_skin".
  void UnlockMatByRewarded();

 private:
  void Click(int id);
  void UnlockRandom();
};
