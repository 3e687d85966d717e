/*
 * Animates floats through state shared by a handle and the world's runner. Float registers the
 * state before returning, so options chained onto the handle are in place by its first step.
 * Advance moves the time on, eases it and calls back; completion, a kill, a dead owner or Clear
 * sets done, which ends the tween.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "platform/core/World.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The two parabolas meet at t = 0.5, where both give 0.5.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InOutSine:
      return -(Mathf::Cos(Mathf::PI * t) - 1) / 2;
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      // Starts at 0 and ends at 1 but overshoots between: t = 0.5 gives about 1.09. Advance
      // therefore interpolates unclamped.
      return 1 + c3 * Mathf::Pow(t - 1, 3.0f) + c1 * Mathf::Pow(t - 1, 2.0f);
    }
  }
  return t;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (s_) s_->ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (s_) s_->unscaled = unscaled;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
void TweenHandle::Kill() {
  if (s_ && !s_->done) {
    s_->killed = true;
    s_->done = true;
  }
}

void TweenHandle::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = detail::WaitKind::Completion;
  w.completion = s_;
}

TweenHandle Tween::Float(Component& owner, float from, float to, float duration,
                         std::function<void(float)> onUpdate) {
  auto s = std::make_shared<detail::TweenState>();
  s->owner.Reset(&owner);
  s->from = from;
  s->to = to;
  s->duration = std::max(duration, 0.0f);
  s->onUpdate = std::move(onUpdate);
  owner.world().tweens().Add(s);
  return TweenHandle(s);
}

void TweenRunner::Advance(float scaledDt, float unscaledDt) {
  const size_t n = tweens_.size();  // tweens made by a callback start next step
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, since a callback that adds a tween may reallocate the vector.
    auto s = tweens_[i];
    if (s->done) continue;
    if (!s->owner) {
      s->killed = s->done = true;
      continue;
    }
    s->elapsed += s->unscaled ? unscaledDt : scaledDt;
    // A zero duration finishes on its first step, without dividing by zero.
    float t = s->duration <= 0 ? 1.0f : Mathf::Clamp01(s->elapsed / s->duration);
    float v = t >= 1.0f ? s->to : Mathf::LerpUnclamped(s->from, s->to, Evaluate(s->ease, t));
    if (s->onUpdate) s->onUpdate(v);
    // killed is looked at again because onUpdate may have called Kill, which must suppress
    // onComplete.
    if (t >= 1.0f && !s->killed) {
      s->done = true;
      if (s->onComplete) s->onComplete();
    }
  }
  // Removal waits until the loop is over, so the indices stay valid throughout.
  std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

void TweenRunner::Clear() {
  for (auto& s : tweens_) s->killed = s->done = true;
  tweens_.clear();
}

}  // namespace engine
