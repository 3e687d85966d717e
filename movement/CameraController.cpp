/*
 * Closes part of the gap to a moving goal in each late step and swaps the global skybox while
 * enabled. The zoom does not move the camera itself: it changes additionalOffset, and LateUpdate
 * follows that.
 */
#include "movement/CameraController.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/render/RenderSettings.h"
#include "platform/serialization/Reflection.h"

void CameraController::Awake() {
  if (CompareTag("MainCamera")) Instance = this;
  // Zoom and ResetOffset both start from this copy, so it replaces any startOffset loaded from the
  // scene.
  startOffset = additionalOffset;
}

void CameraController::OnEnable() {
  _lateMat = engine::RenderSettings::skybox;
  engine::RenderSettings::skybox = skybox;
}

void CameraController::OnDisable() { engine::RenderSettings::skybox = _lateMat; }

void CameraController::LateUpdate() {
  if (target) {
    // At smooth 5 a 0.02 s frame gives 0.1, a tenth of the gap. The clamp keeps a 0.5 s frame,
    // which gives 2.5, from overshooting the goal.
    float t = std::clamp(engine::Time::deltaTime() * smooth, 0.0f, 1.0f);
    engine::Vector3 pos = transform().position();
    transform().SetPosition(pos + (target->position() + additionalOffset - pos) * t);
  }
  transform().SetLocalEulerAngles(rotationMap);
}

engine::RoutineHandle CameraController::ZoomToPlayer() { return StartCoroutine(Zoom()); }

engine::Routine CameraController::Zoom() {
  // Each step sets the offset from startOffset instead of adding to the current one, so repeated
  // zooms do not pile up. At v = 0.5 the offset is startOffset plus (0, -2, 1).
  engine::Tween::Float(*this, 0, 1, kZoomSeconds,
                       [this](float v) { additionalOffset = startOffset + kZoom * v; });
  co_await engine::WaitForSeconds(kZoomSeconds);
}

void CameraController::Reflect(engine::Reflection<CameraController>& r) {
  r.Field("target", &CameraController::target);
  r.Field("additionalOffset", &CameraController::additionalOffset);
  r.Field("rotationMap", &CameraController::rotationMap);
  r.Field("smooth", &CameraController::smooth);
  r.Field("skybox", &CameraController::skybox).Optional();
  r.Field("_lateMat", &CameraController::_lateMat).Optional();
  r.Field("startOffset", &CameraController::startOffset);
  r.Method("ResetOffset", &CameraController::ResetOffset);
}
