/*
 * Init and NotifyGameShown post their work to the world's scheduler, which later updates the state
 * and calls the listeners.
 */
#include "platform/sdk/Social.h"

#include "platform/core/World.h"

namespace engine::sdk {

Social& Social::Get() { return World::Current().System<Social>(); }
Social& Social::Of(World& world) { return world.System<Social>(); }

void Social::Init(const Object* owner, std::function<void()> onInitCompleteFn,
                  std::function<void(bool)> onHideUnity) {
  if (onHideUnity) onGameShown.AddListener(owner, "onHideUnity", std::move(onHideUnity));
  // Taken now, so SetInitSucceeds called after Init cannot change this outcome.
  bool succeeds = initSucceeds_;
  // The completion belongs to this Init only; a later Init brings its own.
  RefBase ownerRef(const_cast<Object*>(owner));
  world_.scheduler().Post(
      [this, succeeds, ownerRef, hasOwner = owner != nullptr, done = std::move(onInitCompleteFn)] {
        // A later failed Init does not undo an earlier success.
        initialized_ = initialized_ || succeeds;
        // An empty reference alone could mean "no owner given" or "owner destroyed"; hasOwner
        // tells them apart.
        if (done && (!hasOwner || ownerRef)) done();
      });
}

void Social::NotifyGameShown(bool shown) {
  world_.scheduler().Post([this, shown] { onGameShown.Invoke(shown); });
}

}  // namespace engine::sdk
