/*
 * Keeps the list of outlined objects and turns it into a command buffer attached to the camera.
 * Add and Remove edit the list and then rebuild the whole buffer, so the camera holds draws only
 * for current members. Outlines reach the system through Instance, which Awake sets; one enabled
 * while Instance is empty is not added.
 */
#include "presentation/OutlineSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/serialization/Reflection.h"
#include "presentation/OutlineObj.h"

namespace {
constexpr engine::CameraEvent kPoint = engine::CameraEvent::BeforeForwardOpaque;
}

void OutlineSystem::Awake() {
  Instance = this;
  cam = GetComponent<engine::Camera>();
  if (!cam)
    engine::Log::Error("OutlineSystem on '{}' needs a Camera on its object", gameObject().name());
  clearPass = std::make_shared<engine::Material>(engine::Shader::Declare("Custom/ClearPass"));
  writePass = std::make_shared<engine::Material>(engine::Shader::Declare("Custom/ObjOutline"));
}

void OutlineSystem::Add(OutlineObj& o) {
  // Drops dead references along with any earlier entry for this object, so adding it again moves
  // it to the end instead of duplicating it.
  std::erase_if(outlines, [&o](const auto& r) { return !r || r.get() == &o; });
  outlines.emplace_back(&o);
  UpdateRender();
}

void OutlineSystem::Remove(OutlineObj& o) {
  std::erase_if(outlines, [&o](const auto& r) { return !r || r.get() == &o; });
  UpdateRender();
}

void OutlineSystem::Clear() {
  // Removal needs the same buffer pointer that was attached, so this has to run before
  // outlineBuffer is replaced.
  if (isInited && cam && outlineBuffer) cam->RemoveCommandBuffer(kPoint, outlineBuffer);
}

void OutlineSystem::UpdateRender() {
  // Outlines disabled after OnDestroy still leave the list, but no new buffer is attached to the
  // camera.
  if (isDestroy) return;
  Clear();
  outlineBuffer = std::make_shared<engine::CommandBuffer>("Outline Buffer");
  for (const auto& o : outlines)
    if (o && o->render()) outlineBuffer->DrawRenderer(*o->render(), writePass);
  for (const auto& o : outlines)
    if (o && o->render()) outlineBuffer->DrawRenderer(*o->render(), clearPass);
  if (cam) cam->AddCommandBuffer(kPoint, outlineBuffer);
  isInited = true;
}

void OutlineSystem::Reflect(engine::Reflection<OutlineSystem>& r) {
  r.Field("cam", &OutlineSystem::cam).Optional();
  r.Field("outlines", &OutlineSystem::outlines);
  r.Field("isInited", &OutlineSystem::isInited);
  r.Field("isDestroy", &OutlineSystem::isDestroy);
}
