#pragma once
// HostilePadLook: a pad of a zone looks out of use while its zone is hostile: its plates take
// `inactiveMaterial` and its labels hide; they come back with their own materials once the
// zone turns friendly. Follows its zone's side (Level.changeState) from start. Drawing only:
// whether the pad works is the pad's own business.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class Renderer;
class GameObject;
}  // namespace engine

class Level;

class HostilePadLook : public engine::Behaviour {
 public:
  /// Scene fields.
  static void Reflect(engine::Reflection<HostilePadLook>& r);

  std::vector<engine::Ref<engine::Renderer>> plates;    // what turns grey
  engine::MaterialPtr inactiveMaterial;                 // the grey
  std::vector<engine::Ref<engine::GameObject>> labels;  // hidden while hostile

  void Start() override;
  /// Shows the pad as usable (`friendly`) or not.
  void Apply(bool friendly);

 private:
  engine::Ref<Level> level_;
  std::vector<engine::MaterialPtr> own_;  // each plate's first material, at start
};
