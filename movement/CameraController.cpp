#include "movement/CameraController.h"

#include "platform/serialization/Reflection.h"

engine::RoutineHandle CameraController::ZoomToPlayer() { return StartCoroutine(Zoom()); }

engine::Routine CameraController::Zoom() { co_await engine::WaitForSeconds(zoomTime); }

void CameraController::Reflect(engine::Reflection<CameraController>& r) {
  r.Field("zoomTime", &CameraController::zoomTime);
}
