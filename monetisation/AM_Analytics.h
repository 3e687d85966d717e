#pragma once
// AM_Analytics: stands between the game and the ads and analytics SDKs. (Thin for now: the
// banner and the level reports.)
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class Reflection;
}

class AM_Analytics : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<AM_Analytics>& r);

  static inline engine::Ref<AM_Analytics> Instance;

  std::string interUnitId;
  std::string bannerAdUnitId;
  std::string adsSdkKey;
  std::string adRewardID;

  void Awake() override;
  /// Shows the banner unless the stored "NoAds" is 1.
  void ShowBanned();
  /// "level_start" / "level_finish" with "level_number" = levelsFinished + 1, then a send.
  void GameStartLEvelReport();
  void GameCompleteLevelReport();
  /// Asks for an interstitial under the manager's own conditions.
  void ShowInterstitianAddddd();

 private:
  void ReportLevel(const char* event);
};
