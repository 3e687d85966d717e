#pragma once
// Registers the component classes of services/ (the SDK-facing services: ads and rewards,
// analytics, sound, settings, rate-us) by name, so scene files can create them.

namespace game {
/// Safe to call more than once. RegisterGameComponents calls it for the whole game; a test of
/// this folder alone may call it directly.
void RegisterServicesComponents();
}  // namespace game
