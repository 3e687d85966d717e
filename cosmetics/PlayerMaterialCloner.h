#pragma once
// PlayerMaterialCloner: renderers that wear the hero's body material on every material slot.
// Follows SkinChanger's changes while enabled and catches up on enabling.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class Renderer;
}  // namespace engine

class PlayerMaterialCloner : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerMaterialCloner>& r);

  std::vector<engine::Ref<engine::Renderer>> renders;

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// `id` (the hat) plays no part.
  void Change(int id, const engine::MaterialPtr& mat);
};
