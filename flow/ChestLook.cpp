#include "flow/ChestLook.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/serialization/Reflection.h"

void ChestLook::LateUpdate() {
  bool open = animator && animator->IsInState("Open");
  auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
  };
  show(closedLid, !open);
  show(openLid, open);
  show(prizeLabel, open);
}

void ChestLook::Reflect(engine::Reflection<ChestLook>& r) {
  r.Field("animator", &ChestLook::animator);
  r.Field("closedLid", &ChestLook::closedLid);
  r.Field("openLid", &ChestLook::openLid);
  r.Field("prizeLabel", &ChestLook::prizeLabel);
}
