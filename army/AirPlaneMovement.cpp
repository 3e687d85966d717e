/*
 * Moves an aeroplane by setting its transform directly. Update flies towards targetPos while there
 * is nothing to look at; otherwise it hovers, or does nothing that frame if no look point is
 * found. Start and Stop both make the current position the goal, so the plane stays put until
 * ChangeDestination sets another.
 */
#include "army/AirPlaneMovement.h"

#include "army/RewardUnit.h"
#include "army/VehicleLook.h"
#include "movement/BoundAirPlane.h"
#include "movement/Facing.h"
#include "platform/core/Time.h"
#include "platform/serialization/Reflection.h"

void AirPlaneMovement::Start() {
  main = GetComponent<Target>();
  // A missing Target also gives false, since dynamic_cast of a null pointer is null.
  _autoHeight = dynamic_cast<RewardUnit*>(main.get()) != nullptr;
  targetPos = transform().position();
}

void AirPlaneMovement::Stop() { targetPos = transform().position(); }

void AirPlaneMovement::Update() {
  if (LookingStatus == Looking::None) {
    Fly();
    return;
  }
  engine::Vector3 point;
  if (!LookPoint(*this, point)) return;
  Hover(point);
}

void AirPlaneMovement::Fly() {
  engine::Transform& t = transform();
  float step = speed * engine::Time::deltaTime();
  // MoveTowards stops at the goal instead of passing it; at speed 3 a 1/60 s frame covers 0.05
  // units.
  t.SetPosition(engine::Vector3::MoveTowards(t.position(), targetPos, step));
  engine::Vector3 nose = targetPos - t.position();
  // Landed on the goal: keep the last heading rather than snapping to identity.
  if (nose.sqrMagnitude() > 1e-10f) t.SetRotation(engine::Quaternion::LookRotation(nose));
}

void AirPlaneMovement::Hover(engine::Vector3 lookPoint) {
  FaceYaw(transform(), lookPoint);
  if (!_autoHeight) return;
  engine::Vector3 glide{targetPos.x, kAutoHeight, targetPos.z};
  // The test is on the goal, not on the plane: with a goal outside the flight area it turns but
  // does not glide.
  if (!BoundAirPlane::Bounds().Contains(glide)) return;
  float step = speed * engine::Time::deltaTime();
  transform().SetPosition(engine::Vector3::MoveTowards(transform().position(), glide, step));
}

void AirPlaneMovement::OnDestroy() { LeaveSmoke(transform().position()); }

void AirPlaneMovement::Reflect(engine::Reflection<AirPlaneMovement>& r) {
  r.Base<AgentMovement>();
  r.Field("targetPos", &AirPlaneMovement::targetPos);
  r.Field("speed", &AirPlaneMovement::speed);
  r.Field("_autoHeight", &AirPlaneMovement::_autoHeight);
}
