/*
 * Works out a vehicle's current look point and plays one-off smoke effects, keeping no state
 * beyond the LookingStatus it may reset.
 */
#include "army/VehicleLook.h"

#include "flow/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

bool LookPoint(AgentMovement& m, engine::Vector3& point) {
  if (m.LookingStatus == AgentMovement::Looking::Pos) {
    point = m.lookPos;
    return true;
  }
  // Any status other than Pos ends up here, so None without a target also returns false, with
  // point left untouched.
  if (!m.lookTarget) {
    m.LookingStatus = AgentMovement::Looking::None;
    return false;
  }
  point = m.lookTarget->position();
  return true;
}

void LeaveSmoke(engine::Vector3 position) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->poof || gm->gameObject().destroyPending()) return;
  auto& smoke = engine::World::Current().Instantiate(*gm->poof, position + engine::Vector3{0, 1, 0},
                                                     engine::Quaternion::identity());
  if (auto* ps = smoke.GetComponent<engine::ParticleSystem>()) ps->Play();
}
