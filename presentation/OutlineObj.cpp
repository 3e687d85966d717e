/*
 * Writes the outline settings into the object's renderer, then joins the shared outline system
 * while enabled. An object without a renderer still joins, but the system skips it when drawing.
 */
#include "presentation/OutlineObj.h"

#include "platform/core/Log.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "presentation/OutlineSystem.h"

engine::Renderer* OutlineObj::render() const { return render_.get(); }

void OutlineObj::Init() {
  render_ = GetComponent<engine::Renderer>();
  if (!render_) return;
  engine::MaterialPropertyBlock block;
  // Starts from the renderer's current block so that its other properties survive the write back.
  render_->GetPropertyBlock(block);
  block.SetColor("_ColorOut", color);
  block.SetFloat("_OutWidth", outlineWidth);
  render_->SetPropertyBlock(block);
}

void OutlineObj::OnEnable() {
  // Must come before Add, whose rebuild reads the renderer found here.
  Init();
  if (!OutlineSystem::Instance) {
    engine::Log::Error("OutlineObj on '{}' enabled with no OutlineSystem in the scene",
                       gameObject().name());
    return;
  }
  OutlineSystem::Instance->Add(*this);
}

void OutlineObj::OnDisable() {
  // The system may already be gone when a scene is torn down.
  if (OutlineSystem::Instance) OutlineSystem::Instance->Remove(*this);
}

void OutlineObj::Reflect(engine::Reflection<OutlineObj>& r) {
  r.Field("color", &OutlineObj::color);
  r.Field("outlineWidth", &OutlineObj::outlineWidth);
  r.Field("render", &OutlineObj::render_).Optional();
}
