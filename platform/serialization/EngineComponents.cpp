/*
 * Calls the modules' registration functions in a fixed list, guarded so that the list runs once
 * per process.
 */
#include "platform/serialization/EngineComponents.h"

#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/sdk/SdkDumpSections.h"
#include "platform/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a nested call from one of them would return at once instead of
  // recursing.
  done = true;
  RegisterComponent<Transform>();
  // Each module's registration function, one line each:
  RegisterPhysicsComponents();
  RegisterNavigationComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterAnimationComponents();
  // This one adds state dump sections.
  sdk::RegisterSdkDumpSections();
}

}  // namespace engine
