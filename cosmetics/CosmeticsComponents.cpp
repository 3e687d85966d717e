/*
 * Hands the cosmetics component types to the engine's reflection registry. A new component of this
 * folder needs its own line here before scene files can create it by name. ChestData is absent
 * because it is a plain struct, not a component.
 */
#include "cosmetics/CosmeticsComponents.h"

#include "cosmetics/HatButtons.h"
#include "cosmetics/MatBut.h"
#include "cosmetics/MatButtons.h"
#include "cosmetics/PlayerMaterialCloner.h"
#include "cosmetics/SkinBadge.h"
#include "cosmetics/SkinBut.h"
#include "cosmetics/SkinChanger.h"
#include "cosmetics/SkinCloner.h"
#include "cosmetics/SkinRotate.h"
#include "platform/serialization/Reflection.h"

namespace game {

void RegisterCosmeticsComponents() {
  engine::RegisterReflected<SkinChanger>();
  engine::RegisterReflected<SkinCloner>();
  engine::RegisterReflected<PlayerMaterialCloner>();
  engine::RegisterReflected<HatButtons>();
  engine::RegisterReflected<MatButtons>();
  engine::RegisterReflected<SkinBut>();
  engine::RegisterReflected<MatBut>();
  engine::RegisterReflected<SkinRotate>();
  engine::RegisterReflected<SkinBadge>();
}

}  // namespace game
