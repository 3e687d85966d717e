/*
 * Turns the offset between two points into a unit direction, height difference included, and then
 * into a rotation that keeps only its yaw.
 */
#include "movement/Facing.h"

engine::Vector3 FlatDirection(engine::Vector3 from, engine::Vector3 to) {
  engine::Vector3 d = to - from;
  return d.magnitude() < 0.00001f ? engine::Vector3() : d.normalized();
}

void FaceYaw(engine::Transform& t, engine::Vector3 point) {
  engine::Vector3 dir = FlatDirection(t.position(), point);
  float yaw = dir.sqrMagnitude() == 0 ? 0.0f : engine::YawDegrees(dir);
  t.SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}
