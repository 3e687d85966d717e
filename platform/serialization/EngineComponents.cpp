#include "platform/serialization/EngineComponents.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/physics/PhysicsComponents.h"

namespace engine {

void RegisterEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterComponent<Transform>();
  // Each module's registration function, one line each:
  RegisterPhysicsComponents();
}

}  // namespace engine
