/*
 * Ties the names used in scene data to members and methods of the animation classes, and registers
 * the three component classes. The quoted names are what the data refers to, so renaming a member
 * is harmless while renaming its string is not. AnimatorParameter and ConstraintSource are
 * described here but not registered, since they are plain values held by components.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/LookAtConstraint.h"
#include "platform/serialization/Reflection.h"

namespace engine {

// The names stand in the order in which the enum declares its values; keep the two in step.
ENGINE_ENUM_NAMES(AnimatorParameterType, "Float", "Int", "Bool");

void AnimatorParameter::Reflect(Reflection<AnimatorParameter>& r) {
  r.Field("name", &AnimatorParameter::name);
  r.Field("type", &AnimatorParameter::type);
  r.Field("value", &AnimatorParameter::value);
}

void Animator::Reflect(Reflection<Animator>& r) {
  r.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController).Optional();
  r.Field("speed", &Animator::speed);
  r.Field("applyRootMotion", &Animator::applyRootMotion);
  r.Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
  // Run state, so dumps show what the animator is doing.
  r.Field("currentState", &Animator::state_);
  // Awake runs ResetToDefault, which empties triggers and parameters, so values put here before
  // Awake do not last.
  r.Field("triggers", &Animator::triggers_);
  r.Field("parameters", &Animator::parameters_);
  // The Call wrappers take exactly one string. A pointer to Play itself would lose its default
  // arguments.
  r.Method("Play", &Animator::CallPlay);
  r.Method("SetTrigger", &Animator::CallSetTrigger);
  r.Method("ResetTrigger", &Animator::CallResetTrigger);
}

void Animation::Reflect(Reflection<Animation>& r) {
  r.Field("clip", &Animation::clip);
  r.Field("clips", &Animation::clips);
  r.Field("clipLength", &Animation::clipLength);
  r.Field("looping", &Animation::looping);
  r.Field("playAutomatically", &Animation::playAutomatically);
  r.Field("playingClip", &Animation::playing_);
  // Play is overloaded, so the cast picks the version without arguments.
  r.Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
  r.Method("Stop", &Animation::Stop);
}

void ConstraintSource::Reflect(Reflection<ConstraintSource>& r) {
  r.Field("sourceTransform", &ConstraintSource::sourceTransform);
  r.Field("weight", &ConstraintSource::weight);
}

void LookAtConstraint::Reflect(Reflection<LookAtConstraint>& r) {
  r.Field("sources", &LookAtConstraint::sources);
  r.Field("constraintActive", &LookAtConstraint::constraintActive);
  r.Field("weight", &LookAtConstraint::weight);
  r.Field("roll", &LookAtConstraint::roll);
  r.Field("rotationOffset", &LookAtConstraint::rotationOffset);
}

void RegisterAnimationComponents() {
  RegisterReflected<Animator>();
  RegisterReflected<Animation>();
  RegisterReflected<LookAtConstraint>();
}

}  // namespace engine
