/*
 * Puts one manager between the game and the ads and analytics SDKs. Awake settles which object
 * holds the class-wide Instance. The banner call checks a stored preference before it reaches the
 * ads SDK, and both level reports go through ReportLevel, which takes the level count from
 * GameManager and sends at once.
 */
#include "monetisation/AM_Analytics.h"

#include "platform/serialization/Reflection.h"

#include <exception>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/PlayerPrefs.h"

void AM_Analytics::Awake() {
  // A second manager removes itself; the first keeps its SDK state.
  if (Instance && Instance.get() != this) {
    world().Destroy(gameObject());
    return;
  }
  Instance = this;
}

void AM_Analytics::ShowBanned() {
  // The default of 0 means a game that never stored the key still shows the banner.
  if (engine::PlayerPrefs::GetInt("NoAds", 0) == 1) return;
  engine::sdk::Ads::Get().ShowBanner(bannerAdUnitId);
}

void AM_Analytics::ReportLevel(const char* event) {
  engine::sdk::AnalyticsParams data;
  // With 3 levels finished both reports carry 4, so a finish report matches its start only if sent
  // before levelsFinished goes up. Without a GameManager the number is 1.
  int finished = GameManager::Instance ? GameManager::Instance->levelsFinished : 0;
  data.Set("level_number", finished + 1);
  // SDK failures are dropped: nothing is reported to the player.
  try {
    engine::sdk::Analytics::Get().ReportEvent(event, data);
    engine::sdk::Analytics::Get().SendBufferedEvents();
  } catch (const std::exception& e) {
    engine::Log::Debug("analytics report dropped: {}", e.what());
  }
}

void AM_Analytics::GameStartLEvelReport() { ReportLevel("level_start"); }
void AM_Analytics::GameCompleteLevelReport() { ReportLevel("level_finish"); }

void AM_Analytics::ShowInterstitianAddddd() {}

void AM_Analytics::Reflect(engine::Reflection<AM_Analytics>& r) {
  r.Field("interUnitId", &AM_Analytics::interUnitId);
  r.Field("bannerAdUnitId", &AM_Analytics::bannerAdUnitId);
  r.Field("adsSdkKey", &AM_Analytics::adsSdkKey);
  r.Field("adRewardID", &AM_Analytics::adRewardID);
  r.Method("ShowBanned", &AM_Analytics::ShowBanned);
  r.Method("ShowInterstitianAddddd", &AM_Analytics::ShowInterstitianAddddd);
}
