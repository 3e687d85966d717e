/*
 * Holds each enabled animator once, drops entries whose animator is gone, and samples the others
 * in joining order.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace engine {

void AnimationSystem::Add(Animator& a) {
  for (const auto& r : animators_)
    if (r.get() == &a) return;
  animators_.emplace_back(a);
}

void AnimationSystem::Remove(Animator& a) {
  std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.get() == &a; });
}

void AnimationSystem::AfterUpdate(float /*dt*/) {
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  // Indexing with a fresh size stays valid even if the list changes during a Sample.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i].get()) a->Sample();
}

}  // namespace engine
