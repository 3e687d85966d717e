#pragma once
// SkinBut: one button of the hat grid, with a preview of its hat. A press counts only while
// the hat is unlocked; a locked preview wears the grid's "blocked" material.
#include <string>
#include <vector>

#include "cosmetics/GridClicks.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class Image;
class Renderer;
}  // namespace engine

class SkinBut : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SkinBut>& r);

  int id = 0;                                  // the hat id
  engine::Ref<engine::Image> image;            // the background
  std::vector<engine::MaterialPtr> materials;  // the preview's own materials, slot by slot
  engine::Ref<engine::Renderer> render;        // the preview; may be absent
  std::vector<engine::MaterialPtr> innerMaterials;
  engine::Ref<engine::Renderer> innerRender;  // an inner part of the preview; may be absent

  /// The grid listens here; told `id` on a press while unlocked.
  GridClicks OnClick;

  /// The button press (scene wiring).
  void Click();
  /// Unlocked (own materials) or blocked (`blockedMaterial` on every slot).
  void SetData(const engine::MaterialPtr& blockedMaterial, bool isActive);
  void ChangeColor(engine::Color color);
  void Init(int idIn) { id = idIn; }
  bool IsActive() const { return isActive_; }

 private:
  bool isActive_ = false;
};
