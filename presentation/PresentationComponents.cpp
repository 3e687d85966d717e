/*
 * Registers the six presentation components with the engine's reflection in one call.
 * RegisterReflected gets only the type and no instance, so a new component needs its header
 * included above and its own line here.
 */
#include "presentation/PresentationComponents.h"

#include "platform/serialization/Reflection.h"
#include "presentation/BoundsDrawer.h"
#include "presentation/CanvasButton.h"
#include "presentation/MathSizeUI.h"
#include "presentation/OutlineObj.h"
#include "presentation/OutlineSystem.h"
#include "presentation/TilingSettings.h"

namespace game {

void RegisterPresentationComponents() {
  engine::RegisterReflected<TilingSettings>();
  engine::RegisterReflected<MathSizeUI>();
  engine::RegisterReflected<CanvasButton>();
  engine::RegisterReflected<BoundsDrawer>();
  engine::RegisterReflected<OutlineSystem>();
  engine::RegisterReflected<OutlineObj>();
}

}  // namespace game
