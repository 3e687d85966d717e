#pragma once
// MatBut: one button of the material grid, with a swatch of its material. A press counts
// only while the material is unlocked; a locked swatch shows the grid's "blocked" material.
#include <string>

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

class MatBut : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<MatBut>& r);

  int id = 0;  // the material id
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Renderer> renderer;  // the swatch
  engine::MaterialPtr activeMaterial;      // shown when unlocked

  /// The grid listens here; told `id` on a press while unlocked.
  GridClicks OnClick;

  void Click();
  void SetData(const engine::MaterialPtr& blockedMaterial, bool isActive);
  void ChangeColor(engine::Color color);
  void Init(int idIn, engine::MaterialPtr mat);
  bool IsActive() const { return isActive_; }

 private:
  bool isActive_ = false;
};
