#pragma once
// AnimationSystem: samples every enabled Animator's clips once a frame, at the systems'
// AfterUpdate step (after Update, before LateUpdate; see World.h), so a LateUpdate (a camera, a
// look-at) sees this frame's pose and the window and headless runs pose alike. Animators join
// when enabled and leave when disabled, in that order.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace engine {

class Animator;

class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World&) {}
  void Add(Animator& a);
  void Remove(Animator& a);
  void AfterUpdate(float dt) override;
  size_t size() const { return animators_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
