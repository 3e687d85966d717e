/*
 * Turns a stored 2D input into a rigid body's velocity on each physics step, then sets the facing
 * and feeds the animator from the body.
 */
#include "movement/MovementController.h"

#include "movement/Facing.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialization/Reflection.h"

void MovementController::FixedUpdate() {
  // With speed 2 and move (1, 0), successive steps give 2, 4 and 8 along x.
  move = move * speed;
  // The vertical part is 0, so each step also overwrites any falling speed.
  engine::Vector3 velocity{move.x, 0, move.y};
  if (body) body->SetVelocity(velocity);
  engine::Vector3 dir = look ? FlatDirection(transform().position(), look->position())
                             : (body ? body->velocity() : velocity);
  // FaceYaw takes a point, not a direction, hence the added position. A zero dir gives yaw 0.
  FaceYaw(transform(), transform().position() + dir);
  if (animator && body) animator->SetFloat("velocity", body->velocity().magnitude());
}

void MovementController::Reflect(engine::Reflection<MovementController>& r) {
  r.Field("animator", &MovementController::animator).Optional();
  r.Field("body", &MovementController::body);
  r.Field("speed", &MovementController::speed);
  r.Field("move", &MovementController::move);
  r.Field("look", &MovementController::look).Optional();
}
