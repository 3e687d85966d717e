/*
 * Records what a suspended coroutine is waiting for. Each await_suspend resets the wait in the
 * promise and fills in the fields its kind needs; the scheduler tests that record at each step and
 * resumes the coroutine once it holds.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

using detail::WaitKind;

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
  // Sets the flag return_void would have set, so a routine awaiting this one continues after a
  // throw too.
  completion->done = true;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = WaitKind::Completion;
  w.completion = c_;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = WaitKind::NextFrame;
  w.frame = detail::CurrentTime().frameCount + 1;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = WaitKind::ScaledUntil;
  w.until = detail::CurrentTime().time + seconds;
  // Even a zero wait lasts until the next frame.
  w.frame = detail::CurrentTime().frameCount + 1;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = WaitKind::UnscaledUntil;
  w.until = detail::CurrentTime().unscaledTime + seconds;
  // The frame bound applies alongside the clock, so zero or negative seconds still wait one frame.
  w.frame = detail::CurrentTime().frameCount + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = WaitKind::Predicate;
  w.predicate = predicate;
}

}  // namespace engine
