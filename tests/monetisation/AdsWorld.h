#pragma once
// A world with the ads manager, a (switched off) game manager that only carries the count of
// finished levels, and a wall clock that moves only when told. Analytics events read back as
// "name ad_type placement result" lines.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "game/GameRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/AM_Analytics.h"
#include "services/RewardController.h"
#include "support/WorldTest.h"

namespace montest {

using Lines = std::vector<std::string>;

class AdsWorld : public support::WorldTest<20> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    Fresh();
    clock = std::make_shared<engine::FixedClock>(
        engine::LocalClock::TimePoint{} + std::chrono::hours(24 * 365 * 50),
        std::chrono::seconds(0));
    engine::Application::SetClock(clock);
  }
  void TearDown() override { Fresh(); }

  /// Builds the managers with `levelsFinished` and the ads behaviour; no frame has run.
  void Build(int levelsFinished, const engine::sdk::AdsBehaviour& behaviour = {}) {
    ads().SetBehaviour(behaviour);
    auto& managers = world.CreateGameObject("Managers");
    game = &managers.AddComponent<GameManager>();
    game->SetEnabled(false);  // only its count of finished levels is wanted
    game->levelsFinished = levelsFinished;
    auto& adsObject = world.CreateGameObject("Ads");
    manager = &adsObject.AddComponent<AM_Analytics>();
    manager->interUnitId = "inter-unit";
    manager->adRewardID = "reward-unit";
    manager->bannerAdUnitId = "banner-unit";
    manager->adsSdkKey = "secret-sdk-key";
  }
  /// Start-up: the SDK initialises and both adverts load (when they fill).
  void StartUp() { Frames(3); }
  /// Wall-clock time passes (the cool-down reads it), and as many frames.
  void Wait(std::chrono::milliseconds d) {
    clock->Advance(d);
    Seconds(std::chrono::duration<float>(d).count());
  }
  /// Plays the advert on screen to its end.
  void WatchToEnd() { Seconds(ads().behaviour().showDuration + 0.2f); }

  engine::sdk::Ads& ads() { return engine::sdk::Ads::Of(world); }
  engine::sdk::Analytics& analytics() { return engine::sdk::Analytics::Of(world); }

  /// The ad events since `from` as "name ad_type placement result"; level events as
  /// "name level_number".
  Lines AdEvents(size_t from = 0) {
    Lines out;
    const auto& events = analytics().events();
    for (size_t i = from; i < events.size(); ++i) out.push_back(Describe(events[i]));
    return out;
  }
  size_t EventCount() { return analytics().events().size(); }

  static std::string Describe(const engine::sdk::AnalyticsEvent& e) {
    std::string line = e.name;
    for (const auto& [key, value] : e.params.entries()) {
      if (key == "connection") continue;
      line += " ";
      if (auto* s = std::get_if<std::string>(&value)) line += *s;
      if (auto* n = std::get_if<int>(&value)) line += std::to_string(*n);
    }
    return line;
  }

  std::shared_ptr<engine::FixedClock> clock;
  GameManager* game = nullptr;
  AM_Analytics* manager = nullptr;

 private:
  static void Fresh() {
    engine::PlayerPrefs::Reset();
    engine::Application::Reset();
    engine::Time::SetTimeScale(1);
    Utility::RewardController::Reset();  // its pending reward is no class-wide value
  }
};

}  // namespace montest
