/*
 * Polls the current zone each frame and turns its tower's remaining health into a fill amount,
 * keeping no state.
 */
#include "flow/ZoneProgress.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/Tower.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Image.h"

float ZoneProgress::Taken() {
  const GameManager* game = GameManager::Instance ? &*GameManager::Instance : nullptr;
  if (!game) return 0;
  const Level* zone = game->currentLevel();
  if (!zone || zone->levelCompleted) return 1;  // its tower has fallen (or it is won)
  // Also keeps the division below from having a zero divisor.
  if (!zone->enemyTower || zone->enemyTower->maxHp <= 0) return 0;
  const Tower& tower = *zone->enemyTower;
  // With 30 of 120 health left this gives 0.75; the casts avoid integer division, and the clamp
  // covers health below zero or above maxHp.
  return std::clamp(1.0f - static_cast<float>(tower.Health) / static_cast<float>(tower.maxHp), 0.0f,
                    1.0f);
}

void ZoneProgress::Update() {
  if (fill) fill->SetFillAmount(Taken());
}

void ZoneProgress::Reflect(engine::Reflection<ZoneProgress>& r) {
  r.Field("fill", &ZoneProgress::fill);
}
