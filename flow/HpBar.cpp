/*
 * Start links the bar to the nearest combatant, and from then on each health event drives both its
 * colour and its fill. Without a combatant the bar stays as the scene set it.
 */
#include "flow/HpBar.h"

#include "combat/Target.h"
#include "flow/GameManager.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Image.h"

void HpBar::Start() {
  target = GetComponentInParent<Target>();
  if (!target) return;
  target->changeHealth.AddListener(this, "ChangeHealth",
                                   [this](int h, int m) { ChangeHealth(h, m); });
  ApplySideColour();
}

void HpBar::ApplySideColour() {
  if (!fill || !target || !GameManager::Instance) return;
  fill->color =
      target->isEnemy ? GameManager::Instance->enemyColor : GameManager::Instance->friendlyColor;
}

void HpBar::ChangeHealth(int health, int maxHealth) {
  ApplySideColour();  // a tower can change side
  // A maximum of 0 would divide by zero, so the fill then stays put. The casts keep the fraction:
  // 30 of 120 gives 0.25, where integers would give 0.
  if (fill && maxHealth != 0)
    fill->SetFillAmount(static_cast<float>(health) / static_cast<float>(maxHealth));
}

void HpBar::Reflect(engine::Reflection<HpBar>& r) {
  r.Field("target", &HpBar::target).Optional();
  r.Field("fill", &HpBar::fill);
}
