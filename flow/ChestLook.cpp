/*
 * Works out afresh each frame whether a chest's prize and its label are visible, keeping no state
 * of its own. The prize follows the animator's Open state alone, while the label also needs
 * something given. Running in LateUpdate lets it see what this frame's Update calls changed.
 */
#include "flow/ChestLook.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  // Called every frame, so it touches an object only when its state must change.
  if (go && go->activeSelf() != on) go->SetActive(on);
}

/// A child of `t` still standing (the previous chest's hat is destroyed at the frame's end).
bool HoldsOne(const engine::Transform& t) {
  for (int i = 0; i < t.childCount(); ++i)
    if (!t.GetChild(i).gameObject().destroyPending()) return true;
  return false;
}
}  // namespace

void ChestLook::LateUpdate() {
  // A missing animator counts as closed, which hides both objects.
  bool open = animator && animator->IsInState("Open");
  bool gave = (hats && HoldsOne(*hats)) || (material && material->activeSelf());
  Show(prize, open);
  Show(prizeLabel, open && gave);
}

void ChestLook::Reflect(engine::Reflection<ChestLook>& r) {
  r.Field("animator", &ChestLook::animator);
  r.Field("prize", &ChestLook::prize);
  r.Field("prizeLabel", &ChestLook::prizeLabel);
  r.Field("hats", &ChestLook::hats);
  r.Field("material", &ChestLook::material);
}
