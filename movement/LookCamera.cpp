#include "movement/LookCamera.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/serialization/Reflection.h"

void LookCamera::OnEnable() {
  if (camera) return;
  if (engine::Camera* main = engine::Camera::main()) camera = &main->transform();
}

void LookCamera::LateUpdate() {
  if (!camera) return;
  transform().LookAt(*camera);
  // LookAt points the front at the camera; the face to show is the back of the object. The
  // half turn is the same every frame: made once (as Rotate would make it each time).
  static const engine::Quaternion kHalfTurn = engine::Quaternion::Euler(0, 180, 0);
  transform().SetLocalRotation(transform().localRotation() * kHalfTurn);
}

void LookCamera::Reflect(engine::Reflection<LookCamera>& r) {
  r.Field("camera", &LookCamera::camera).Optional();
}
