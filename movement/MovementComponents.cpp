/*
 * Hands the movement component classes to the engine's reflection registry, one call per class. A
 * component class added to this folder needs its own line here before scene files can create it by
 * name. There is no run-once guard, so a repeated call reaches RegisterReflected again.
 */
#include "movement/MovementComponents.h"

#include "movement/AgentMovement.h"
#include "movement/BoundAirPlane.h"
#include "movement/CameraController.h"
#include "movement/CameraFirstFrame.h"
#include "movement/Handle.h"
#include "movement/JoyStick.h"
#include "movement/LookCamera.h"
#include "movement/MovementController.h"
#include "platform/serialization/Reflection.h"

namespace game {

void RegisterMovementComponents() {
  engine::RegisterReflected<AgentMovement>();
  engine::RegisterReflected<CameraController>();
  engine::RegisterReflected<CameraFirstFrame>();
  engine::RegisterReflected<Handle>();
  engine::RegisterReflected<JoyStick>();
  engine::RegisterReflected<LookCamera>();
  engine::RegisterReflected<MovementController>();
  engine::RegisterReflected<BoundAirPlane>();
}

}  // namespace game
