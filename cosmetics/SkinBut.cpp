/*
 * Repaints a hat preview slot by slot for its lock state and sends that same state along with each
 * press. SetData changes both together, so what the preview shows and what a press does stay in
 * step.
 */
#include "cosmetics/SkinBut.h"

#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Image.h"

namespace {
/// Every slot of `r` gets its own material when unlocked, `blocked` otherwise.
void Dress(engine::Renderer& r, const std::vector<engine::MaterialPtr>& own,
           const engine::MaterialPtr& blocked, bool unlocked) {
  // Edits a copy, which keeps the slot count. An unlocked slot past the end of own keeps what it
  // wears: with 3 slots and 2 own materials, slot 2 is unchanged.
  std::vector<engine::MaterialPtr> slots = r.sharedMaterials();
  for (size_t i = 0; i < slots.size(); ++i)
    slots[i] = unlocked ? (i < own.size() ? own[i] : slots[i]) : blocked;
  r.SetSharedMaterials(std::move(slots));
}
}  // namespace

void SkinBut::Click() { OnClick.Press(isActive_, id); }

void SkinBut::SetData(const engine::MaterialPtr& blockedMaterial, bool isActive) {
  isActive_ = isActive;
  // The flag is already stored, so a button without a preview still answers presses.
  if (!render) return;
  Dress(*render, materials, blockedMaterial, isActive);
  if (innerRender) Dress(*innerRender, innerMaterials, blockedMaterial, isActive);
}

void SkinBut::ChangeColor(engine::Color color) {
  if (image) image->color = color;
}

void SkinBut::Reflect(engine::Reflection<SkinBut>& r) {
  r.Field("id", &SkinBut::id);
  r.Field("image", &SkinBut::image);
  r.Field("materials", &SkinBut::materials);
  r.Field("render", &SkinBut::render);
  r.Field("innerMaterials", &SkinBut::innerMaterials);
  r.Field("innerRender", &SkinBut::innerRender);
  r.Method("Click", &SkinBut::Click);
}
