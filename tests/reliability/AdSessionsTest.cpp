// Adverts gone wrong: many short sessions, each with its own random mix of SDK faults (no
// fill, failed loads, slow fills, failed displays, videos closed early by the SDK or the
// viewer, notifications delivered twice, late), and a player asking for rewarded videos and
// interstitials. Every request must be granted exactly as the game's rules say: once when its
// video paid or an interstitial stood in for it, never otherwise.
//   MARCHLINE_AD_SESSIONS (default 1000) sessions from MARCHLINE_AD_SEED (default 1); a
//   failure names the seed of its session, which reruns alone with MARCHLINE_AD_SESSIONS=1.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <sstream>

#include "flow/GameManager.h"
#include "game/GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/sdk/Ads.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/storage/PlayerPrefs.h"
#include "reliability/Scale.h"
#include "services/AM_Analytics.h"
#include "services/RewardController.h"
#include "support/WorldTest.h"

namespace reliability {
namespace {

using engine::sdk::AdKind;
using engine::sdk::AdsBehaviour;

constexpr float kDt = 0.05f;
const char* const kPlacements[] = {"win_popup", "random_hat",    "random_skin", "revive",
                                   "upgradeHp", "upgradeDamage", "upgrade",     "unit"};

/// What the session saw, over all sessions.
struct Tally {
  int requests = 0, paidVideos = 0, standIns = 0, unpaidVideos = 0, noAdvert = 0;
  int interstitialRequests = 0;
};

/// One request of the player and what the game's rules owe it.
struct Request {
  std::string placement;
  int granted = 0;
  int owed = 0;
  int grantedAtOnce = 0;  // before ShowReward returned
  int owedAtOnce = 0;
  size_t record = SIZE_MAX;  // the SDK's record of the advert it showed, if any
  std::string whatHappened;
};

AdsBehaviour RandomFaults(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(0, 1);
  AdsBehaviour b;
  b.fillInterstitial = u(rng) < 0.7f;
  b.fillRewarded = u(rng) < 0.7f;
  b.loadFailures = std::uniform_int_distribution<int>(0, 3)(rng);
  b.loadFailChance = u(rng) * 0.5f;
  b.fillDelay = u(rng) < 0.5f ? 0 : u(rng) * 3;
  b.displayFails = u(rng) < 0.05f;
  b.displayFailChance = u(rng) * 0.4f;
  b.closeBeforeReward = u(rng) < 0.05f;
  b.closeEarlyChance = u(rng) * 0.4f;
  b.duplicateChance = u(rng) < 0.3f ? 0 : u(rng) < 0.3f ? 1 : u(rng);
  b.duplicateDelay = u(rng) < 0.3f ? 0 : u(rng) * 12;
  b.clickAds = u(rng) < 0.2f;
  b.initFails = u(rng) < 0.03f;
  b.showDuration = 0.5f + u(rng) * 4.5f;
  b.faultSeed = static_cast<unsigned>(rng());
  return b;
}

class Session {
 public:
  explicit Session(uint64_t seed) : seed_(seed), rng_(static_cast<unsigned>(seed)) {
    Fresh();
    clock_ = std::make_shared<engine::FixedClock>(
        engine::LocalClock::TimePoint{} + std::chrono::hours(24 * 365 * 50),
        std::chrono::seconds(0));
    engine::Application::SetClock(clock_);
    world_ = std::make_unique<engine::World>();
    behaviour_ = RandomFaults(rng_);
    ads().SetBehaviour(behaviour_);
    auto& managers = world_->CreateGameObject("Managers");
    auto& game = managers.AddComponent<GameManager>();
    game.SetEnabled(false);  // only its count of finished levels is wanted
    game.levelsFinished = std::uniform_int_distribution<int>(0, 3)(rng_);
    auto& manager = world_->CreateGameObject("Ads").AddComponent<AM_Analytics>();
    manager.interUnitId = "inter-unit";
    manager.adRewardID = "reward-unit";
    manager.bannerAdUnitId = "banner-unit";
    manager.adsSdkKey = "key";
  }
  ~Session() {
    world_.reset();
    Fresh();
  }

  /// Plays the session; returns the first broken promise, or "" when every request got its due.
  std::string Play(Tally& tally) {
    Seconds(Uniform(0, 4));
    const int actions = std::uniform_int_distribution<int>(4, 14)(rng_);
    for (int a = 0; a < actions; ++a) {
      if (Uniform(0, 1) < 0.8f)
        AskForReward(tally);
      else
        AskForInterstitial(tally);
      Seconds(Uniform(0, 8));
    }
    // Late repeats of the last notifications have their chance to arrive.
    Seconds(behaviour_.duplicateDelay + behaviour_.showDuration + 1);
    for (size_t i = 0; i < requests_.size(); ++i) {
      const Request& r = requests_[i];
      if (r.granted != r.owed || r.grantedAtOnce != r.owedAtOnce) {
        std::ostringstream out;
        out << "seed " << seed_ << ": request " << i << " (" << r.placement << ", "
            << r.whatHappened << ") was granted " << r.granted << " times (" << r.grantedAtOnce
            << " at once), owed " << r.owed << " (" << r.owedAtOnce << " at once)";
        return out.str();
      }
    }
    return "";
  }

 private:
  void AskForReward(Tally& tally) {
    ++tally.requests;
    const size_t index = requests_.size();
    Request request;
    request.placement = kPlacements[rng_() % std::size(kPlacements)];
    requests_.push_back(std::move(request));
    const size_t before = ads().shown().size();
    Utility::RewardController::ShowReward(requests_[index].placement,
                                          [this, index] { ++requests_[index].granted; });
    Request& r = requests_[index];
    r.grantedAtOnce = r.granted;
    if (ads().shown().size() == before) {
      r.whatHappened = "no advert ready";
      ++tally.noAdvert;
      return;
    }
    r.record = before;
    const auto& shown = ads().shown()[before];
    if (shown.kind == AdKind::Interstitial) {
      // The stand-in pays as it is shown, whatever then becomes of it.
      r.owed = r.owedAtOnce = 1;
      r.whatHappened = "interstitial stood in (" + shown.result + ")";
      ++tally.standIns;
      WatchOut();
      return;
    }
    WatchOut(/*viewerMayClose=*/true);
    const std::string& result = ads().shown()[before].result;
    r.owed = result == "rewarded" ? 1 : 0;
    r.whatHappened = "rewarded video " + result;
    ++(r.owed ? tally.paidVideos : tally.unpaidVideos);
  }

  void AskForInterstitial(Tally& tally) {
    ++tally.interstitialRequests;
    clock_->Advance(std::chrono::seconds(31));  // past the cool-down, as a player would be
    AM_Analytics::Instance->ShowInterstitianAddddd();
    WatchOut(true);
  }

  /// Runs frames until no advert is on screen and its notifications have arrived; the viewer
  /// may close it before its end.
  void WatchOut(bool viewerMayClose = false) {
    const bool closes = viewerMayClose && Uniform(0, 1) < 0.25f;
    const float closeAfter = Uniform(0, behaviour_.showDuration * 1.2f);
    float watched = 0;
    while (ads().showing()) {
      if (closes && watched >= closeAfter) ads().CloseShowing();
      Frames(1);
      watched += kDt;
    }
    Frames(3);
  }

  void Seconds(float s) { Frames(support::FramesIn(s, kDt)); }
  /// Frames of 0.05 s, the wall clock moving with them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_->Tick(kDt);
      clock_->Advance(std::chrono::milliseconds(50));
    }
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  engine::sdk::Ads& ads() { return engine::sdk::Ads::Of(*world_); }

  static void Fresh() {
    engine::PlayerPrefs::Reset();
    engine::Application::Reset();
    Utility::RewardController::Reset();  // its pending reward is no class-wide value
  }

  uint64_t seed_;
  std::mt19937 rng_;
  AdsBehaviour behaviour_;
  std::shared_ptr<engine::FixedClock> clock_;
  std::unique_ptr<engine::World> world_;
  std::vector<Request> requests_;
};

TEST(AdSessions, EveryRewardIsGrantedExactlyAsTheRulesSay) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);  // a failed start is logged by design
  const long long sessions = Scale("MARCHLINE_AD_SESSIONS", 1000);
  const long long firstSeed = Scale("MARCHLINE_AD_SEED", 1);
  Tally tally;
  int failures = 0;
  long long played = 0;
  for (long long i = 0; i < sessions && failures < 5; ++i, ++played) {
    std::string broken = Session(static_cast<uint64_t>(firstSeed + i)).Play(tally);
    if (!broken.empty()) {
      ADD_FAILURE() << "session " << i << ", " << broken;
      ++failures;
    }
  }
  // Every kind of outcome was met, or the sessions prove little.
  EXPECT_GT(tally.paidVideos, 0);
  EXPECT_GT(tally.unpaidVideos, 0);
  EXPECT_GT(tally.standIns, 0);
  EXPECT_GT(tally.noAdvert, 0);
  std::cout << played << " sessions: " << tally.requests << " rewarded requests ("
            << tally.paidVideos << " videos paid, " << tally.unpaidVideos << " unpaid, "
            << tally.standIns << " interstitial stand-ins, " << tally.noAdvert
            << " with no advert), " << tally.interstitialRequests << " interstitial requests\n";
}

}  // namespace
}  // namespace reliability
