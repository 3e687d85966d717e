/*
 * Start records what each plate looked like, subscribes to the zone and applies the current side;
 * Apply then swaps between the recorded and the inactive look.
 */
#include "flow/HostilePadLook.h"

#include "flow/Level.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

void HostilePadLook::Start() {
  // A missing or bare plate still adds a null entry, so own_[i] matches plates[i]. Apply relies on
  // that and needs Start to have run.
  for (const auto& plate : plates)
    own_.push_back(plate && !plate->sharedMaterials().empty() ? plate->sharedMaterials().front()
                                                              : nullptr);
  level_ = GetComponentInParent<Level>();
  if (!level_) return;
  level_->changeState.AddListener(this, "Apply", [this](bool friendly) { Apply(friendly); });
  Apply(level_->isFriendly);
}

void HostilePadLook::Apply(bool friendly) {
  for (size_t i = 0; i < plates.size(); ++i) {
    const engine::MaterialPtr& look = friendly ? own_[i] : inactiveMaterial;
    // With no material to give, the plate keeps its present one.
    if (plates[i] && look) plates[i]->SetSharedMaterial(look);
  }
  for (const auto& label : labels)
    if (label) label->SetActive(friendly);
}

void HostilePadLook::Reflect(engine::Reflection<HostilePadLook>& r) {
  r.Field("plates", &HostilePadLook::plates);
  r.Field("inactiveMaterial", &HostilePadLook::inactiveMaterial);
  r.Field("labels", &HostilePadLook::labels);
}
