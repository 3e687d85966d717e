#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

Animator::Animator(const Animator& other)
    : Behaviour(other),
      runtimeAnimatorController(other.runtimeAnimatorController),
      speed(other.speed),
      applyRootMotion(other.applyRootMotion),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable) {}

void Animator::Enter(std::string state) {
  state_ = std::move(state);
  stateTime_ = 0;
}

void Animator::ResetToDefault() {
  Enter(runtimeAnimatorController ? runtimeAnimatorController->defaultState : std::string());
  triggers_.clear();
  parameters_.clear();
}

void Animator::Awake() { ResetToDefault(); }

void Animator::OnEnable() {
  // Re-enabling rebinds the animator: it starts over unless told to keep its state.
  if (enabledOnce_ && !keepAnimatorStateOnDisable) ResetToDefault();
  enabledOnce_ = true;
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
      p.type = type;
      p.value = value;
      return;
    }
  parameters_.push_back({std::string(name), type, value});
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p ? p->value : 0.0f;
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
  runtimeAnimatorController = std::move(controller);
  ResetToDefault();
}

void Animator::Update() {
  stateTime_ += Time::deltaTime() * speed;
  if (!runtimeAnimatorController) return;
  // Triggers are taken in the order they were set; each fires at most one transition.
  for (size_t i = 0; i < triggers_.size();) {
    const auto* t = runtimeAnimatorController->Find(state_, triggers_[i]);
    if (!t) {
      ++i;
      continue;
    }
    triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(i));
    Enter(t->to);
    i = 0;
  }
}

}  // namespace engine
