// The sound switch, the rate-us prompt and its next date, the stored date-and-time form, the
// no-ads window and the social SDK start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "game/GameRegistry.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/sdk/Social.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/FBInitialize.h"
#include "services/NoAdsUI.h"
#include "services/RateUsUI.h"
#include "services/SettingsUI.h"
#include "services/StoredDateTime.h"
#include "support/WorldTest.h"

namespace montest {
namespace {

using engine::PlayerPrefs;
using std::chrono::hours;
using TimePoint = StoredDateTime::TimePoint;

/// Seconds since 1970 of a UTC calendar moment (days_from_civil).
TimePoint Utc(int y, unsigned m, unsigned d, int h) {
  // sys_days counts whole days from 1970-01-01 in UTC, so adding the hours gives the moment
  // without any time zone step.
  auto days =
      std::chrono::sys_days(std::chrono::year(y) / std::chrono::month(m) / std::chrono::day(d));
  return TimePoint(days) + hours(h);
}

// Preferences, the application and the time scale are static and outlive a test's world. They are
// reset before and after every test, so a stored flag or a paused time scale cannot reach the next
// one.
class Settings : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    Fresh();
  }
  void TearDown() override { Fresh(); }
  /// A clock one hour ahead of UTC standing at `utc`.
  void ClockAt(TimePoint utc) {
    // The clock stands still, so a stored moment can be compared exactly. The one-hour offset
    // makes any mix-up of local and UTC time show as a wrong hour.
    engine::Application::SetClock(std::make_shared<engine::FixedClock>(utc, hours(1)));
  }
  static void Fresh() {
    PlayerPrefs::Reset();
    engine::Application::Reset();
    engine::Time::SetTimeScale(1);
  }
};

// The flag reads the opposite way to its name: a stored 1 means muted, with volume 0 and the cross
// shown. Nothing is stored at first, which counts as sound on, so the first toggle mutes.
TEST_F(Settings, SoundToggleFlipsTheStoredFlagVolumeAndCross) {
  auto& go = world.CreateGameObject("Settings");
  auto& settings = go.AddComponent<SettingsUI>();
  settings.crossSound = &world.CreateGameObject("Cross");
  settings.crossSound->SetActive(false);
  struct Step {
    int stored;
    float volume;
    bool cross;
  };
  for (Step want : {Step{1, 0.0f, true}, Step{0, 1.0f, false}, Step{1, 0.0f, true}}) {
    settings.ToggleSound();
    EXPECT_EQ(PlayerPrefs::GetInt("soundOn"), want.stored);
    EXPECT_EQ(engine::AudioListener::volume(), want.volume);
    EXPECT_EQ(settings.crossSound->activeSelf(), want.cross);
  }
}

TEST_F(Settings, ClosingTheRatePromptOnFirstMarchAsksAgainOnTheFourthSameHour) {
  ClockAt(Utc(2027, 3, 1, 11));  // 12:00 local
  auto& go = world.CreateGameObject("RateUs");
  auto& rate = go.AddComponent<RateUsUI>();
  rate.window = &world.CreateGameObject("Window");
  rate.Show();
  rate.Close();
  EXPECT_FALSE(rate.window->activeSelf());
  // Closing stores -1, while accepting stores 1 in the test below; only closing sets a next date.
  EXPECT_EQ(PlayerPrefs::GetInt("RateUs"), -1);
  // 4 March 11:00 UTC in ticks with the local mark (bit 63).
  EXPECT_EQ(PlayerPrefs::GetString("RateUsNext"), "-8583974488854775808");
  EXPECT_EQ(StoredDateTime::GetDateTime("RateUsNext", {}), Utc(2027, 3, 4, 11));
  EXPECT_TRUE(engine::Application::openedUrls().empty());
}

// Accepting is final: the flag becomes 1, the store page opens once, and no date for asking again
// is written.
TEST_F(Settings, ExcellentOpensTheStorePage) {
  auto& rate = world.CreateGameObject("RateUs").AddComponent<RateUsUI>();
  rate.window = &world.CreateGameObject("Window");
  rate.Excellent();
  EXPECT_FALSE(rate.window->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("RateUs"), 1);
  EXPECT_EQ(engine::Application::openedUrls(),
            (std::vector<std::string>{"market://details?id=brenic.tolvash.querin.mosk"}));
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUsNext"));
}

TEST_F(Settings, StoredDatesOfEveryKindDecode) {
  ClockAt(Utc(2027, 6, 1, 0));
  const TimePoint moment = Utc(2027, 3, 1, 11);
  const int64_t ticks = 639394956000000000LL;  // 2027-03-01 11:00 since 0001-01-01
  StoredDateTime::SetDateTime("When", moment);
  EXPECT_EQ(StoredDateTime::GetDateTime("When", {}), moment);
  // Bit 62 marks UTC, so the remaining ticks are taken as they are, without the clock's offset.
  EXPECT_EQ(StoredDateTime::FromBinary(ticks | (1LL << 62)), moment) << "UTC kind";
  // A tick is 100 ns, so 36000000000 ticks are one hour. With no mark the value is local wall
  // time: 12:00 less the one-hour offset gives 11:00 UTC.
  EXPECT_EQ(StoredDateTime::FromBinary(ticks + 36000000000LL), moment)
      << "unspecified kind: local wall ticks (12:00 at one hour ahead)";
}

TEST_F(Settings, StoredTextThatIsNotANumberGivesTheDefault) {
  const TimePoint fallback = Utc(2030, 1, 1, 0);
  EXPECT_EQ(StoredDateTime::GetDateTime("Absent", fallback), fallback);
  engine::Log::Capture log;
  // Covers an empty text, plain words, digits with a tail, and a number too large for 64 bits. A
  // leading number such as the 12 in "12abc" must not be accepted.
  for (const char* bad : {"", "soon", "12abc", "99999999999999999999"}) {
    PlayerPrefs::SetString("Bad", bad);
    EXPECT_EQ(StoredDateTime::GetDateTime("Bad", fallback), fallback) << bad;
    EXPECT_EQ(StoredDateTime::GetTimeSpan("Bad", StoredDateTime::Ticks(5)).count(), 5) << bad;
  }
  // Four texts, each read once as a date and once as a span, give eight messages.
  EXPECT_EQ(log.Count("not a 64-bit decimal number"), 8);
}

TEST_F(Settings, TimeSpansKeepTheirSignedTicks) {
  // Spans carry no kind mark, so the text is the plain signed count. 259200 s is three days, and
  // -42 shows that the sign survives.
  for (int64_t t : {0LL, 259200LL * 10000000, -42LL}) {
    StoredDateTime::SetTimeSpan("Span", StoredDateTime::Ticks(t));
    EXPECT_EQ(PlayerPrefs::GetString("Span"), std::to_string(t));
    EXPECT_EQ(StoredDateTime::GetTimeSpan("Span", {}).count(), t);
  }
}

TEST_F(Settings, NoAdsWindowPausesUntilClosedAndTheStoredFlagHidesItsButton) {
  // The flag only hides the button. In both rounds the window still opens, sets the time scale to
  // 0 and restores it to 1 on closing.
  for (int noAds : {0, 1}) {
    PlayerPrefs::SetInt("NoAds", noAds);
    auto& go = world.CreateGameObject("NoAds");
    go.SetActive(false);  // fields first
    auto& ui = go.AddComponent<NoAdsUI>();
    ui.noAdsButton = &world.CreateGameObject("Button");
    ui.noAdsWindow = &world.CreateGameObject("Window");
    ui.noAdsWindow->SetActive(false);
    // Activation comes last, so the component finds its button and window already assigned when it
    // reads the stored flag.
    go.SetActive(true);
    EXPECT_EQ(ui.noAdsButton->activeSelf(), noAds == 0);
    ui.ShowNoAds();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(ui.noAdsWindow->activeSelf());
    ui.Close();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(ui.noAdsWindow->activeSelf());
  }
}

TEST_F(Settings, SocialSdkStartsReportsActivationAndPausesWhileHidden) {
  auto& social = engine::sdk::Social::Of(world);
  world.CreateGameObject("FB").AddComponent<FBInitialize>();
  // The SDK finishes starting within these frames, and activation is reported once it has.
  Frames(2);
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(social.activationCount(), 1);
  social.NotifyGameShown(false);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  social.NotifyGameShown(true);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The SDK is already running, so a second component reports activation at once, with no frame in
  // between.
  world.CreateGameObject("FB2").AddComponent<FBInitialize>();  // after a reload
  EXPECT_EQ(social.activationCount(), 2);
}

TEST_F(Settings, SocialSdkThatDoesNotStartReportsNothing) {
  auto& social = engine::sdk::Social::Of(world);
  // Must be set before the component is added, since that is what starts the SDK.
  social.SetInitSucceeds(false);
  world.CreateGameObject("FB").AddComponent<FBInitialize>();
  Frames(2);
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_EQ(social.activationCount(), 0);
}

}  // namespace
}  // namespace montest
