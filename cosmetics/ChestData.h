#pragma once
// ChestData: the content of one win chest, a hat or a body material (or neither when nothing
// is locked any more). Ids are -1 for "none".
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
}  // namespace engine

struct ChestData {
  static void Reflect(engine::Reflection<ChestData>& r);

  int HatId = -1;
  engine::Ref<engine::GameObject> HatObj;  // the hero's hat object (a child of SkinChanger::hats)
  int MatId = -1;
  engine::MaterialPtr Mat;
};
