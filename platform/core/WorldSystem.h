#pragma once
// A subsystem plugged into the frame loop (physics, navigation, stored settings, a front end).
// Each hook runs at its fixed point of World::Tick; see World.h for the order.
namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// After Start (frame step 3), before the physics steps: pointer presses and the like.
  virtual void BeginFrame() {}
  /// One physics step of `dt` seconds, after the components' FixedUpdate (frame step 4).
  virtual void FixedStep(float /*dt*/) {}
  /// After Update (frame step 7): navigation agents move, animators pose their parts.
  virtual void AfterUpdate(float /*dt*/) {}
  /// Frame step 9: the front end draws (window build only).
  virtual void Draw() {}
  /// Frame step 10, after destroyed objects are gone: deferred rebuilds, commits.
  virtual void EndFrame() {}
  /// The scene is about to be torn down (reload or world end); every object still exists.
  virtual void BeforeSceneUnload() {}
};

}  // namespace engine
