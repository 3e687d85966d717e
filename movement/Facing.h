#pragma once
// Yaw-only facing, shared by walkers and tower gunners: the body turns about the vertical
// axis towards a point and never tilts.
#include "platform/core/Transform.h"

/// Normalised direction from `from` to `to`; zero when they are closer than 0.00001.
engine::Vector3 FlatDirection(engine::Vector3 from, engine::Vector3 to);
/// Sets `t`'s world rotation to the yaw of the direction towards `point` (0 for a zero one).
void FaceYaw(engine::Transform& t, engine::Vector3 point);
