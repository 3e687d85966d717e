/*
 * Turns its object towards the main camera on each LateUpdate; without a main camera the object
 * keeps its last rotation, and it has no scene fields to register.
 */
#include "prototype/LookAtCamera.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/serialization/Reflection.h"

namespace Legacy {

void LookAtCamera::LateUpdate() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  transform().LookAt(cam->transform().position(), engine::Vector3(0, -1, 0));
}

void LookAtCamera::Reflect(engine::Reflection<LookAtCamera>& /*r*/) {}

}  // namespace Legacy
