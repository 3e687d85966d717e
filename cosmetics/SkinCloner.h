#pragma once
// SkinCloner: a second model with the hero's hats (same order) that wears the hero's hat and
// body material. Follows SkinChanger's changes while enabled and catches up on enabling.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class SkinCloner : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SkinCloner>& r);

  engine::Ref<engine::Transform> hats;  // at least as many as the catalogue, same order
  engine::Ref<engine::SkinnedMeshRenderer> body;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Change(int hatId, const engine::MaterialPtr& bodyMat);
};
