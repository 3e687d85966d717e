#pragma once
// Value tweens: a float animated from one value to another over a duration, with a callback
// at every tween step (frame step 8). Owned by a component; killed silently when it dies.
//
//   Tween::Float(*this, 0, 1, 0.5f, [this](float v) { bar.SetFill(v); }).SetUnscaled(true);
//   co_await Tween::Float(*this, 5, 8, 1, setZoom);   // a routine can wait for the end
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

/// Maps progress 0..1 through an easing curve.
float Evaluate(Ease ease, float t);

namespace detail {
struct TweenState : Completion {
  RefBase owner;
  float from = 0, to = 1, duration = 1, elapsed = 0;
  Ease ease = Ease::Linear;
  bool unscaled = false;
  bool killed = false;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};
}  // namespace detail

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
  TweenHandle& SetEase(Ease e);
  /// Runs on unscaled time, so it moves while the game is paused.
  TweenHandle& SetUnscaled(bool unscaled = true);
  TweenHandle& OnComplete(std::function<void()> fn);
  /// Stops it where it is; no further updates, no completion call.
  void Kill();
  bool done() const { return !s_ || s_->done; }
  bool isActive() const { return s_ && !s_->done; }

  bool await_ready() const { return done(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}

 private:
  std::shared_ptr<detail::TweenState> s_;
};

class Tween {
 public:
  /// Animates from `from` to `to` over `duration` seconds, calling onUpdate each tween step
  /// with the current value (the last call gets exactly `to`). Linear unless SetEase is used.
  static TweenHandle Float(Component& owner, float from, float to, float duration,
                           std::function<void(float)> onUpdate);
};

/// Advances the world's tweens; part of World.
class TweenRunner {
 public:
  void Add(std::shared_ptr<detail::TweenState> s) { tweens_.push_back(std::move(s)); }
  void Advance(float scaledDt, float unscaledDt);
  size_t count() const { return tweens_.size(); }
  void Clear();

 private:
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
