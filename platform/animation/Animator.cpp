/*
 * Runs a controller's states and turns them into a pose in two steps per frame. Update advances
 * the clocks and lets triggers change the state or start an overlay; AnimationSystem later calls
 * Sample, which mixes the outgoing state, the current state and the overlay into parts_. State
 * changes go through Enter, which keeps the old state's name, clock and motion so that it can fade
 * out.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Assets.h"

namespace engine {

// Run state is left out: parts_ and the cached bindings belong to the other object's parts.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      runtimeAnimatorController(other.runtimeAnimatorController),
      speed(other.speed),
      applyRootMotion(other.applyRootMotion),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable) {}

Animator::~Animator() = default;

void Animator::Enter(std::string state) {
  // The state left keeps playing while it fades out.
  const auto* c = runtimeAnimatorController.get();
  // Read before state_ is moved away below. The first state has nothing to fade from, so it gets
  // no fade.
  fadeLength_ = c && !state_.empty() ? c->fade : 0.0f;
  prevState_ = std::move(state_);
  prevMotion_ = stateMotion_;
  stateMotion_ = {};
  prevTime_ = stateTime_;
  fadeTime_ = 0;
  state_ = std::move(state);
  stateTime_ = 0;
}

void Animator::ResetToDefault() {
  Enter(runtimeAnimatorController ? runtimeAnimatorController->defaultState : std::string());
  // Enter may have begun a fade from the old state; a length of 0 makes fadeWeight 1, so the
  // default state shows at once.
  fadeLength_ = 0;
  overlay_.clear();
  triggers_.clear();
  parameters_.clear();
}

void Animator::Awake() { ResetToDefault(); }

void Animator::OnEnable() {
  // Re-enabling rebinds the animator: it starts over unless told to keep its state.
  if (enabledOnce_ && !keepAnimatorStateOnDisable) ResetToDefault();
  enabledOnce_ = true;
  world().System<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  if (auto* s = world().FindSystem<AnimationSystem>()) s->Remove(*this);
}

float Animator::fadeWeight() const {
  // With a fade of 0.2 s, 0.05 s in gives 0.25. No fade gives 1 and avoids dividing by 0.
  return fadeLength_ > 0 ? Mathf::Clamp01(fadeTime_ / fadeLength_) : 1.0f;
}

const AnimationClip* Animator::Clip(const std::string& name) {
  for (const auto& [n, clip] : clips_)
    if (n == name) return clip.get();
  AnimationClipPtr clip = Assets::Game().FindClip(name);
  if (!clip) Log::Warn("Animator on '{}': no animation called '{}'", gameObject().name(), name);
  // A missing clip is stored as null too, so its warning is logged once and not every frame.
  clips_.emplace_back(name, clip);
  return clip.get();
}

void Animator::AddMotion(StateMotion& s, const std::string& state, float seconds, float weight) {
  const AnimatorController* controller = runtimeAnimatorController.get();
  // Runs after Enter has blanked the motion, and also when the controller was assigned directly,
  // so a motion from another controller is not used.
  if (s.of != controller) s = {controller, controller->FindMotion(state), {}, {}};
  const auto* m = s.motion;
  if (!m || weight <= 0) return;
  float t = seconds * m->speed;
  float blend = 0;
  // With blendFrom 0, blendTo 4 and a parameter of 1, blend is 0.25: `clip` gets 0.75 of the
  // weight and `blendClip` 0.25.
  if (!m->blendParameter.empty())
    blend =
        Mathf::Clamp01((GetFloat(m->blendParameter) - m->blendFrom) / (m->blendTo - m->blendFrom));
  if (!s.clip.looked) s.clip = {true, Clip(m->clip)};
  if (blend < 1) AddClip(s.clip, t, weight * (1 - blend));
  if (blend <= 0) return;
  if (!s.blendClip.looked) s.blendClip = {true, Clip(m->blendClip)};
  AddClip(s.blendClip, t, weight * blend);
}

void Animator::AddClip(StateMotion::Played& p, float seconds, float weight) {
  // Bound when first sampled: a channel's rest pose is what its part holds then.
  if (!p.clip || weight <= 0) return;
  if (p.binding < 0) p.binding = parts_->Binding(gameObject(), *p.clip);
  parts_->Add(p.binding, *p.clip, seconds, weight);
}

void Animator::Sample() {
  if (!runtimeAnimatorController) return;
  if (!parts_) parts_ = std::make_unique<AnimatedParts>();
  // The order matters: Begin clears the weights, the states add theirs, the overlay is laid over
  // that mix, and Apply writes the result.
  parts_->Begin();
  float w = fadeWeight();
  // The two shares sum to 1: at w = 0.25 the outgoing state still holds 0.75 of the pose.
  if (w < 1) AddMotion(prevMotion_, prevState_, prevTime_, 1 - w);
  AddMotion(stateMotion_, state_, stateTime_, w);
  if (!overlay_.empty()) AddOverlay();
  parts_->Apply();
}

void Animator::AddOverlay() {
  const auto& overlays = runtimeAnimatorController->overlays;
  auto o = std::find_if(overlays.begin(), overlays.end(),
                        [&](const AnimatorController::Overlay& x) { return x.name == overlay_; });
  const AnimationClip* clip = o != overlays.end() ? Clip(o->clip) : nullptr;
  // A missing overlay or clip ends it as well, so it is not looked for again next frame.
  if (!clip || overlayTime_ >= clip->length) {
    overlay_.clear();
    return;
  }
  float w = 1;
  // Fades in and out by the distance to the nearer end. For a 1 s clip with fade 0.2, w is 0.5 at
  // 0.1 s, 1 at 0.5 s and 0.5 again at 0.9 s.
  if (o->fade > 0)
    w = Mathf::Clamp01(std::min(overlayTime_, clip->length - overlayTime_) / o->fade);
  parts_->Overlay(gameObject(), *clip, overlayTime_, w);
}

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
  if (runtimeAnimatorController && !runtimeAnimatorController->HasState(state)) {
    Log::Warn("Animator on '{}': controller '{}' has no state '{}'", gameObject().name(),
              runtimeAnimatorController->name, state);
    return;
  }
  Enter(std::string(state));
  stateTime_ = normalizedTime;
}

void Animator::SetTrigger(std::string_view name) {
  // A trigger set twice before it is used is held once and fires once.
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
  for (auto& p : parameters_)
    if (p.name == name) {
      // The last setter decides the type, so a name has one entry whichever setter was used.
      p.type = type;
      p.value = value;
      return;
    }
  parameters_.push_back({std::string(name), type, value});
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  // Rounds to the nearest integer, so a stored 2.6 reads as 3.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p ? p->value : 0.0f;
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
  runtimeAnimatorController = std::move(controller);
  clips_.clear();
  // Must come before the line below, because Enter copies stateMotion_ into prevMotion_.
  ResetToDefault();
  stateMotion_ = prevMotion_ = {};  // they hold clips just let go
}

void Animator::Update() {
  float step = Time::deltaTime() * speed;
  // The clocks move before triggers are read, so a state entered by a trigger is sampled at time 0
  // this frame. Speed scales fades as well: at speed 2 a 0.2 s fade takes 0.1 s.
  stateTime_ += step;
  prevTime_ += step;
  fadeTime_ += step;
  overlayTime_ += step;
  if (!runtimeAnimatorController) return;
  // Triggers are taken in the order they were set; each fires at most one transition, or
  // else starts (or restarts) the overlay it names.
  for (size_t i = 0; i < triggers_.size();) {
    // A transition from the current state wins over an overlay with the same trigger.
    const auto* t = runtimeAnimatorController->Find(state_, triggers_[i]);
    if (!t) {
      if (const auto* o = runtimeAnimatorController->FindOverlay(triggers_[i])) {
        overlay_ = o->name;
        overlayTime_ = 0;
        // The next trigger slides into place i, so i is not advanced.
        triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
      continue;
    }
    triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(i));
    Enter(t->to);
    // Triggers passed over earlier may have a transition from the new state, so the scan starts
    // again. With B and A set, where only A leads out of the current state, A is taken first and B
    // is then tried from the state it led to. Each restart has used up a trigger, so the loop
    // ends.
    i = 0;
  }
}

}  // namespace engine
