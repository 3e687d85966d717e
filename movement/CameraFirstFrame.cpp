#include "movement/CameraFirstFrame.h"

#include "movement/CameraController.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"

void CameraFirstFrame::LateUpdate() {
  // The hero stands where the game start placed it by now (its start runs before late steps).
  if (auto* camera = GetComponent<CameraController>(); camera && camera->target)
    transform().SetPosition(camera->target->position() + camera->additionalOffset);
  SetEnabled(false);
}

void CameraFirstFrame::Reflect(engine::Reflection<CameraFirstFrame>&) {}
