/*
 * Picks the main camera, converts between screen pixels and world space, and keeps the list of
 * attached command buffers. Both conversions go through the same camera space, scaled by
 * tan(fieldOfView / 2) and aspect, so a change to one needs the matching change in the other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/World.h"

namespace engine {

// A view setting added to Camera must be listed here too, or copies get its default.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor) {}

Camera* Camera::main() {
  // Asked several times a frame: the world keeps its tagged objects listed in scene order, and
  // an object's components and flags are read on every call.
  for (GameObject* go : World::Current().Tagged("MainCamera")) {
    // An inactive or disabled camera does not end the search; the next tagged object is tried.
    if (!go->activeInHierarchy()) continue;
    for (const auto& c : go->components())
      if (Camera* cam = detail::CastComponent<Camera>(c.get()); cam && cam->enabled()) return cam;
  }
  return nullptr;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
  float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  float nx = pixels.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
  float ny = pixels.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
  // On a 1920x1080 screen at 60 degrees, pixel (1920, 540) gives nx 1, ny 0 and local about
  // (1.026, 0, 1).
  Vector3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
  Ray r;
  r.origin = transform().position();
  r.direction = transform().TransformDirection(local).normalized();
  return r;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = transform().InverseTransformDirection(world - transform().position());
  float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A point level with the camera has no projection and would divide by almost zero below; x and y
  // are then 0 and mean no pixel.
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  // Behind the camera z is negative, which mirrors x and y, so callers must check its sign.
  float nx = local.x / (local.z * tanHalf * aspect());
  float ny = local.y / (local.z * tanHalf);
  return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

void Camera::AddCommandBuffer(CameraEvent event, CommandBufferPtr buffer) {
  assert(buffer && "Camera::AddCommandBuffer needs a command list");
  attached_.push_back({event, std::move(buffer)});
}

void Camera::RemoveCommandBuffer(CameraEvent event, const CommandBufferPtr& buffer) {
  // Compares pointers, so another list with equal commands stays attached.
  std::erase_if(attached_,
                [&](const Attached& a) { return a.event == event && a.buffer == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
  std::erase_if(attached_, [&](const Attached& a) { return a.event == event; });
}

std::vector<CommandBufferPtr> Camera::GetCommandBuffers(CameraEvent event) const {
  std::vector<CommandBufferPtr> out;
  for (const auto& a : attached_)
    if (a.event == event) out.push_back(a.buffer);
  return out;
}

}  // namespace engine
