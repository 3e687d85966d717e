/*
 * Passes control and camera between the hero and the offered unit. StartUse needs `unit` to be set
 * beforehand; EndUse empties it and brings back the hero, leaving the unit object itself alone.
 */
#include "army/RewardController.h"

#include "army/RewardUnit.h"
#include "flow/PlayerController.h"
#include "movement/CameraController.h"
#include "platform/serialization/Reflection.h"

namespace Reward {

namespace {
void CameraFollow(engine::Transform& t) {
  if (CameraController::Instance) CameraController::Instance->target = &t;
}
}  // namespace

void RewardController::StartUse() {
  assert(unit && "StartUse without an offered unit");
  // The assert disappears in builds with NDEBUG, so this test still has to stop the call there.
  if (!unit) return;
  if (PlayerController::Instance) PlayerController::Instance->Hide();
  unit->SetEnabled(true);
  CameraFollow(unit->transform());
}

void RewardController::EndUse(engine::Vector3 tp) {
  unit = nullptr;
  PlayerController* hero = PlayerController::Instance.get();
  if (!hero) return;
  // Squared lengths are compared, so the limit of 1e-10 means a point within 0.00001 of the world
  // origin.
  if (tp.sqrMagnitude() < kNoMove)
    hero->Show();
  else
    hero->Show(tp);
  CameraFollow(hero->transform());
}

void RewardController::Reflect(engine::Reflection<RewardController>& r) {
  r.Field("unit", &RewardController::unit).Optional();
  r.Method("StartUse", &RewardController::StartUse);
}

}  // namespace Reward
