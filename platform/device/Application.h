#pragma once
// Application: what the game asks of the device: internet reachability (a setting, reachable
// by default), the local wall clock, and opening a URL (a store page). Headless runs only log
// the URL; the window build hands it to xdg-open as one argument, with no shell in between.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/LocalClock.h"

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

class Application {
 public:
  static NetworkReachability internetReachability();
  /// Set by the front end or a test (e.g. offline runs).
  static void SetInternetReachability(NetworkReachability r);

  /// Opens `url` in the system's handler. Headless: logged only. URLs that start with '-'
  /// (they would read as options) or hold control characters are refused with a log line.
  static void OpenURL(const std::string& url);
  /// Every URL the game asked to open, in order (tests, autopilot).
  static const std::vector<std::string>& openedUrls();

  /// True by default; the window front end switches it off.
  static bool isHeadless();
  static void SetHeadless(bool headless);

  /// The wall clock; never null. SetClock(nullptr) puts the system clock back.
  static LocalClock& clock();
  static void SetClock(std::shared_ptr<LocalClock> clock);

  /// Back to the defaults (reachable, headless, system clock, no URLs).
  static void Reset();
};

}  // namespace engine
