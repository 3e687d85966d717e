/*
 * Drives a digger from its zone's state and the player's money. On a friendly zone Start begins
 * the dig loop at once; otherwise the zone's changeState event begins it later through
 * ChangeLevel. The loop counts frame time and calls Dig, while the money watch, polled from
 * Update, separately refreshes the pad through ChangeMoney.
 */
#include "upgrades/DiggerGold.h"

#include "economy/GoldIngot.h"
#include "flow/GameManager.h"
#include "flow/GoldUpgradeUI.h"
#include "flow/Level.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"

void DiggerGold::Start() {
  animator = GetComponent<engine::Animator>();
  level = GetComponentInParent<Level>();
  // Set up before the early return below, so a zone that turns friendly later has its price marker
  // too. ChangeMoney itself ignores calls while the zone is hostile.
  money_.Follow(this, "ChangeMoney", [this](int m) { ChangeMoney(m); });
  if (!level || !level->isFriendly) {
    if (level)
      level->changeState.AddListener(this, "ChangeLevel", [this](bool f) { ChangeLevel(f); });
    return;
  }
  UpdateDig();
  GoldUpgradeUI::upgradeGold().AddListener(this, "UpgradeEffect", [this] { UpgradeEffect(); });
}

void DiggerGold::ChangeLevel(bool isFriend) {
  if (friendStuff) friendStuff->SetActive(isFriend);
  if (isFriend) UpdateDig();
}

void DiggerGold::UpgradeEffect() {
  if (upgradeEffect) upgradeEffect->Play();
}

void DiggerGold::UpdateDig() {
  // DigCycles has no end of its own, so a second start, as when the zone turns friendly again,
  // would pay double.
  if (digging_) return;  // one cycle per digger
  digging_ = true;
  StartCoroutine(DigCycles());
}

// Each cycle starts the next at once; at least one frame passes per cycle, so a coolDown of 0
// or less digs once a frame instead of hanging the frame.
engine::Routine DiggerGold::DigCycles() {
  for (;;) {
    // Time past coolDown is dropped, not carried over: with a coolDown of 1 and frames of 0.3
    // seconds, digs come 1.2 seconds apart.
    float t = 0;
    do {
      co_await engine::NextFrame();
      t += engine::Time::deltaTime();
    } while (t < coolDown);
    Dig();
  }
}

void DiggerGold::Dig() {
  if (animator) animator->SetTrigger("dig");
  // The pay alone depends on the game state; the animation and the pump effect play regardless.
  // Gold level 0 pays 1, level 3 pays 4.
  if (GameManager::GameState == ::GameState::Game && MoneyUI::Instance)
    MoneyUI::Instance->AddMoney(GoldUpgradeUI::goldLevel + 1);
  if (pumpEffect) pumpEffect->Play();
}

void DiggerGold::ChangeMoney(int moneyIn) {
  if (!level || !level->isFriendly) return;
  GoldUpgradeUI* ui = GoldUpgradeUI::Instance.get();
  // With no window to ask, or at the top level, the arrow hides and the text keeps its last price.
  if (!ui || ui->AtMaximum()) {
    if (arrow) arrow->SetActive(false);
    return;
  }
  int price = ui->Price();
  if (arrow) arrow->SetActive(moneyIn >= price);
  if (costText) costText->text = std::to_string(price) + "$";
}

void DiggerGold::Reflect(engine::Reflection<DiggerGold>& r) {
  r.Field("goldPref", &DiggerGold::goldPref).Optional();
  r.Field("coolDown", &DiggerGold::coolDown);
  r.Field("dropPoint", &DiggerGold::dropPoint).Optional();
  r.Field("arrow", &DiggerGold::arrow);
  r.Field("costText", &DiggerGold::costText);
  r.Field("upgradeEffect", &DiggerGold::upgradeEffect);
  r.Field("pumpEffect", &DiggerGold::pumpEffect);
  r.Field("friendStuff", &DiggerGold::friendStuff);
  // Optional in the scene because Start looks up both animator and level itself.
  r.Field("animator", &DiggerGold::animator).Optional();
  r.Field("level", &DiggerGold::level).Optional();
}
