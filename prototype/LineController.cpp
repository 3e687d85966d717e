/*
 * Turns the share of strength reached into a z position for the front line. Start records the
 * line's starting place and takes enemyPower, which mainBase fills in its Awake; Update reads
 * friendlyPower anew and eases the line along.
 */
#include "prototype/LineController.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"
#include "prototype/BaseController.h"
#include "prototype/GameController.h"

namespace Legacy {

void LineController::Start() {
  if (mainBase) {
    friendlyPower = mainBase->friendlyPower;
    powerToWin = mainBase->enemyPower;
  }
  if (line) startPos = line->position();
  if (powerToWin <= 0)
    engine::Log::Error("{}: LineController: powerToWin is {}: the line stays where it is",
                       gameObject().name(), powerToWin);
}

void LineController::Update() {
  if (!mainBase || !line) return;
  friendlyPower = mainBase->friendlyPower;
  // No goal without a positive strength to reach.
  if (powerToWin <= 0) return;
  // With startPos.z 5, a power of 30 out of 60 and maxDistance 20, the goal is z 15. The share is
  // not capped, so 90 out of 60 aims 30 units ahead.
  finalLinePos = engine::Vector3(0, 0, startPos.z + friendlyPower / powerToWin * maxDistance);
  line->SetPosition(engine::Vector3::LerpUnclamped(line->position(), finalLinePos, kStepFraction));
  // Only `attack` is switched, so a capture under way is not pulled back to the wait.
  GameController* gc = GameController::main.get();
  // A quiet switch: nothing listens for the wait at the line.
  if (gc && friendlyPower >= powerToWin && gc->state == GameController::GameState::attack)
    gc->state = GameController::GameState::waitAtLine;
}

void LineController::Reflect(engine::Reflection<LineController>& r) {
  r.Field("line", &LineController::line);
  r.Field("maxDistance", &LineController::maxDistance);
  r.Field("mainBase", &LineController::mainBase);
  r.Field("friendlyPower", &LineController::friendlyPower);
  r.Field("powerToWin", &LineController::powerToWin);
  r.Field("finalLinePos", &LineController::finalLinePos);
  r.Field("startPos", &LineController::startPos);
}

}  // namespace Legacy
