#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/World.h"

namespace engine {

Camera* Camera::main() {
  for (GameObject* go : World::Current().FindGameObjectsWithTag("MainCamera"))
    for (Camera* cam : go->GetComponents<Camera>())
      if (cam->enabled()) return cam;
  return nullptr;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  float nx = pixels.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
  float ny = pixels.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
  Vector3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
  Ray r;
  r.origin = transform().position();
  r.direction = transform().TransformDirection(local).normalized();
  return r;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = transform().InverseTransformDirection(world - transform().position());
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  float nx = local.x / (local.z * tanHalf * aspect());
  float ny = local.y / (local.z * tanHalf);
  return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

}  // namespace engine
