/*
 * Connects a component to its object and world: lookups go to the GameObject, routines and timed
 * calls to the world's scheduler, and enable changes to the frame loop. Nearly all of it needs an
 * attached component, as gameObject_ is followed without a check.
 */
#include "platform/core/Component.h"

#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

// The object, type and lifecycle flags keep their defaults, so the copy goes through its own Awake
// and Start.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::SetEnabled(bool on) {
  assert(this != &gameObject_->transform() && "a Transform is always enabled");
  if (enabled_ == on) return;
  enabled_ = on;
  // Refreshed before the callbacks, so OnEnable and OnDisable already see the new
  // isActiveAndEnabled().
  RefreshRunnable();
  // In these cases only the flags change; the frame loop sends the callbacks once the object
  // becomes active or the load ends.
  if (gameObject_->isTemplate() || world().loading() || !gameObject_->activeInHierarchy()) return;
  if (on)
    world().frameLoop().Activate(*this);
  else
    world().frameLoop().Deactivate(*this);
}

void Component::RefreshRunnable() {
  runnable_ = enabled_ && gameObject_->activeInHierarchy() && !gameObject_->isTemplate();
}

RoutineHandle Component::StartCoroutine(Routine r) {
  return world().scheduler().Start(*this, std::move(r));
}

void Component::StopCoroutine(const RoutineHandle& h) { world().scheduler().Stop(h); }

void Component::StopAllCoroutines() { world().scheduler().StopAll(*this); }

// A repeat rate of 0 means a single call.
void Component::Invoke(std::string_view name, float seconds) { InvokeRepeating(name, seconds, 0); }

void Component::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
  std::string method(name);
  // The due time is absolute: 2 seconds asked for at time 12.5 gives 14.5. The lambda holds its
  // own string because the caller's view may be gone by then.
  world().scheduler().AddTimedCall(*this, method, world().timeState().time + seconds, repeatRate,
                                   [this, method] { CallMethod(method); });
}

void Component::CancelInvoke(std::string_view name) {
  world().scheduler().CancelTimed(*this, name);
}

void Component::CancelInvoke() { world().scheduler().CancelTimed(*this, ""); }

bool Component::IsInvoking(std::string_view name) const {
  return world().scheduler().IsTimedPending(*this, name);
}

bool Component::CallMethod(std::string_view name, const CallArg& arg) {
  const MethodFn* fn = type_ ? type_->FindMethod(name) : nullptr;
  if (!fn) {
    Log::Error("{} on '{}' has no method '{}'", type_ ? type_->name : "component",
               gameObject_ ? gameObject_->name() : "?", name);
    return false;
  }
  (*fn)(*this, arg);
  return true;
}

}  // namespace engine
