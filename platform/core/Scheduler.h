#pragma once
// The main-thread task scheduler: routines, timed calls by name, and notifications posted for
// the main thread. Stepped once a frame, after the physics steps (frame step 5).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  /// Takes a routine that has run to its first wait; it ends when `owner` is destroyed.
  RoutineHandle Start(Component& owner, Routine r);
  /// Stops a routine; it is dropped at the next step (never while it runs).
  void Stop(const RoutineHandle& h);
  void StopAll(const Object& owner);

  /// Runs `action` once `due` (scaled clock) is reached, then every `repeat` seconds if
  /// repeat > 0. `name` identifies it for Cancel/IsPending. Dropped when `owner` dies.
  void AddTimedCall(Object& owner, std::string name, double due, float repeat,
                    std::function<void()> action);
  /// Cancels `owner`'s timed calls named `name` (all of them when name is empty).
  void CancelTimed(const Object& owner, std::string_view name);
  bool IsTimedPending(const Object& owner, std::string_view name) const;

  /// Queues `fn` for the next routine step (SDK notifications arrive this way).
  void Post(std::function<void()> fn);

  /// Frame step 5: resumes routines whose wait is over, runs due timed calls, then delivers
  /// the notifications posted before this step began.
  void Step();

  size_t routineCount() const { return routines_.size(); }
  size_t timedCallCount() const { return timed_.size(); }
  /// Ends every routine and call (scene teardown).
  void Clear();

 private:
  struct RoutineEntry {
    Routine::Handle handle;
    RefBase owner;
    std::shared_ptr<detail::Completion> completion;
  };
  struct TimedCall {
    RefBase owner;
    std::string name;
    double due;
    float repeat;
    std::function<void()> action;
    bool cancelled = false;
  };
  bool Ready(const detail::Wait& w) const;
  void StepRoutines();
  void StepTimedCalls();
  static void Finish(RoutineEntry& e);

  std::vector<RoutineEntry> routines_;
  std::vector<TimedCall> timed_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace engine
