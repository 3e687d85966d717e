/*
 * Turns the turret while AgentMovement supplies the look state. Update starts from the side's rest
 * rotation, replaces it with the yaw to the look point when there is one, and blends the turret
 * towards the result.
 */
#include "army/TankMovement.h"

#include "army/VehicleLook.h"
#include "combat/Target.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"

void TankMovement::Start() {
  main = GetComponent<Target>();
  if (main) animator = main->Animator;
}

engine::Quaternion TankMovement::RestRotation(bool enemy) {
  return enemy ? engine::Quaternion::Euler(0, 180, 0) : engine::Quaternion::identity();
}

void TankMovement::Update() {
  engine::Quaternion aim = RestRotation(main && main->isEnemy);
  if (LookingStatus != Looking::None) {
    engine::Vector3 point;
    // With a look state but no usable point the turret holds its rotation rather than swinging
    // back to rest.
    if (!LookPoint(*this, point)) return;
    engine::Vector3 dir = point - transform().position();
    // A point straight above or below has no yaw, so 0 (+z) is used.
    float yaw =
        engine::Vector3{dir.x, 0, dir.z}.sqrMagnitude() < 1e-10f ? 0 : engine::YawDegrees(dir);
    aim = engine::Quaternion::Euler(0, yaw, 0);
  }
  if (!tower) return;
  // With smooth 10 a 0.016 s frame covers 16% of the remaining turn; from 0.1 s on the turret
  // reaches the aim at once.
  float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * smooth);
  tower->SetRotation(engine::Quaternion::Lerp(tower->rotation(), aim, t));
}

void TankMovement::OnDestroy() { LeaveSmoke(transform().position()); }

void TankMovement::Reflect(engine::Reflection<TankMovement>& r) {
  r.Base<AgentMovement>();
  r.Field("tower", &TankMovement::tower);
  r.Field("smooth", &TankMovement::smooth);
}
