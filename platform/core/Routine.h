#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the World's scheduler.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds(0.5f);   // scaled time
//     co_await engine::NextFrame();
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. It ends silently when its owner is destroyed;
// switching the owner's object off does not stop it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
/// Completion flag shared by a routine or tween and whoever waits for it.
struct Completion {
  bool done = false;
  bool stopRequested = false;
};

enum class WaitKind { None, NextFrame, ScaledUntil, UnscaledUntil, Completion, Predicate };

struct Wait {
  WaitKind kind = WaitKind::None;
  uint64_t frame = 0;  // NextFrame: resume at this frame count or later
  double until = 0;    // ScaledUntil / UnscaledUntil: clock value to reach
  std::shared_ptr<const Completion> completion;
  std::function<bool()> predicate;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::Wait wait;
    std::shared_ptr<detail::Completion> completion = std::make_shared<detail::Completion>();

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { completion->done = true; }
    /// A routine that throws is logged and ends; the game goes on.
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  /// A routine that was never handed to StartCoroutine is dropped here.
  ~Routine() {
    if (h_) h_.destroy();
  }
  /// Hands the coroutine over (to the scheduler).
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// A started routine: can be awaited by another routine and stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::Completion> c) : c_(std::move(c)) {}
  /// True once the routine has ended (finished, stopped, or its owner destroyed).
  bool done() const { return !c_ || c_->done; }
  explicit operator bool() const { return c_ != nullptr; }
  const std::shared_ptr<detail::Completion>& completion() const { return c_; }

  bool await_ready() const { return done(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}

 private:
  std::shared_ptr<detail::Completion> c_;
};

/// Resumes at the next frame's routine step (the equivalent of yielding nothing).
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

/// Resumes once `seconds` of scaled game time have passed (never while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

/// Resumes once `seconds` of unscaled (real) time have passed.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

/// Resumes at the first routine step where the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

}  // namespace engine
