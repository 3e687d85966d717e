/*
 * Keeps routines, timed calls and posted functions in three lists and works through them in that
 * order once per step. Stopping or cancelling only sets a flag; the entry leaves its list at the
 * end of a later pass, so indexes stay valid while callbacks run. Both passes fix their count on
 * entry, which leaves anything added meanwhile for the next step.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

using detail::WaitKind;

Scheduler::~Scheduler() { Clear(); }

RoutineHandle Scheduler::Start(Component& owner, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  auto completion = h.promise().completion;
  // The routine ended without waiting. Its frame is still held at the final suspend point, so it
  // must be destroyed here.
  if (h.done()) {
    completion->done = true;
    h.destroy();
    return RoutineHandle(completion);
  }
  routines_.push_back({h, RefBase(&owner), completion});
  return RoutineHandle(completion);
}

void Scheduler::Stop(const RoutineHandle& h) {
  if (h.completion()) h.completion()->stopRequested = true;
}

void Scheduler::StopAll(const Object& owner) {
  for (auto& e : routines_)
    if (e.owner.object() == &owner) e.completion->stopRequested = true;
}

void Scheduler::AddTimedCall(Object& owner, std::string name, double due, float repeat,
                             std::function<void()> action) {
  timed_.push_back({RefBase(&owner), std::move(name), due, repeat, std::move(action)});
}

void Scheduler::CancelTimed(const Object& owner, std::string_view name) {
  for (auto& t : timed_)
    if (t.owner.object() == &owner && (name.empty() || t.name == name)) t.cancelled = true;
}

bool Scheduler::IsTimedPending(const Object& owner, std::string_view name) const {
  return std::any_of(timed_.begin(), timed_.end(), [&](const TimedCall& t) {
    return !t.cancelled && t.owner.object() == &owner && t.name == name;
  });
}

void Scheduler::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

bool Scheduler::Ready(const detail::Wait& w) const {
  const auto& t = detail::CurrentTime();
  switch (w.kind) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return t.frameCount >= w.frame;
    case WaitKind::ScaledUntil:
      return t.frameCount >= w.frame && t.time >= w.until;
    case WaitKind::UnscaledUntil:
      return t.frameCount >= w.frame && t.unscaledTime >= w.until;
    case WaitKind::Completion:
      return !w.completion || w.completion->done;
    case WaitKind::Predicate:
      return w.predicate();
  }
  return true;
}

void Scheduler::Finish(RoutineEntry& e) {
  e.completion->done = true;
  e.handle.destroy();
  e.handle = {};
}

void Scheduler::StepRoutines() {
  // Routines started during this step first ran when they were started; they wait for the next.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].handle) continue;
    // Tested before the wait, so a routine with a dead owner never gets its predicate called or
    // its body resumed.
    if (!routines_[i].owner || routines_[i].completion->stopRequested) {
      Finish(routines_[i]);
      continue;
    }
    Routine::Handle h = routines_[i].handle;
    if (!Ready(h.promise().wait)) continue;
    // Cleared before resuming, because the next co_await writes its new wait during resume().
    h.promise().wait = {};
    h.resume();  // may start routines (push_back): index, never a held reference
    if (h.done()) Finish(routines_[i]);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Scheduler::StepTimedCalls() {
  const double now = detail::CurrentTime().time;
  const size_t n = timed_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timed_[i].cancelled) continue;
    if (!timed_[i].owner) {
      timed_[i].cancelled = true;
      continue;
    }
    if (now < timed_[i].due) continue;
    auto action = timed_[i].action;  // the call may add timed calls
    // Advances from the old due time, not from now, so the rhythm doesn't drift. A call runs at
    // most once per step: due 1.0, repeat 0.5 at time 2.2 runs now, then again in the next steps
    // for 1.5 and 2.0.
    if (timed_[i].repeat > 0)
      timed_[i].due += timed_[i].repeat;
    else
      timed_[i].cancelled = true;
    action();
  }
  std::erase_if(timed_, [](const TimedCall& t) { return t.cancelled; });
}

void Scheduler::Step() {
  StepRoutines();
  StepTimedCalls();
  // Taking the list first means a function that posts another queues it for the next step instead
  // of growing the list being walked.
  auto posted = std::move(posted_);
  posted_.clear();
  for (auto& fn : posted) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

void Scheduler::Clear() {
  // Finish sets the done flag, so handles kept elsewhere report the routine as ended; timed and
  // posted calls are dropped without running.
  for (auto& e : routines_)
    if (e.handle) Finish(e);
  routines_.clear();
  timed_.clear();
  posted_.clear();
}

}  // namespace engine
