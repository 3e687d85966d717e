#pragma once
// Social: the social SDK, simulated in process: start-up with a completion notification,
// a notification when the game is hidden or shown again, and app activation reports.
// Notifications arrive at the routine step of a later frame, never inside the call.
// The window build calls NotifyGameShown when the window loses or gains focus.
//
// A world system: Social::Get() is the current world's (kept over a scene reload, so a
// reloaded scene finds it initialised).
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

namespace engine {
class World;
}

namespace engine::sdk {

class Social : public WorldSystem {
 public:
  explicit Social(World& world) : world_(world) {}

  static Social& Get();
  static Social& Of(World& world);

  bool IsInitialized() const { return initialized_; }
  /// Starts the SDK. `onInitComplete` follows once (IsInitialized() then tells whether it
  /// worked); `onHideUnity(isGameShown)` is called on every hide/show of the game from then on
  /// (through onGameShown). Both are dropped once `owner` (when given) is destroyed.
  void Init(const Object* owner, std::function<void()> onInitComplete,
            std::function<void(bool isGameShown)> onHideUnity);
  /// Reports that the app came to the front.
  void ActivateApp() { ++activations_; }
  int activationCount() const { return activations_; }

  /// The game went to the background (false) or came back (true).
  void NotifyGameShown(bool shown);
  /// False makes the next Init complete without initialising (tests).
  void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }

  Event<bool> onGameShown;

 private:
  World& world_;
  bool initialized_ = false;
  bool initSucceeds_ = true;
  int activations_ = 0;
};

}  // namespace engine::sdk
