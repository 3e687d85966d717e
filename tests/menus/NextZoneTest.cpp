// Continuing after a win: an interstitial request from the fourth win on, the in-game
// interface back, and the next zone.
#include <chrono>
#include <memory>

#include "flow/ChainFixture.h"
#include "flow/MenuUI.h"
#include "movement/JoyStick.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/sdk/Analytics.h"
#include "services/AM_Analytics.h"

namespace menutest {
namespace {

struct WinCase {
  int levelsFinished;
  bool asks;
};

class Continue : public flowtest::ChainFixture, public ::testing::WithParamInterface<WinCase> {
 protected:
  // The clock set by the test belongs to the application, not to the fixture, so it has to be put
  // back or later tests would run on it.
  void TearDown() override {
    engine::Application::Reset();
    ChainFixture::TearDown();
  }
};

TEST_P(Continue, InterstitialIsAskedForFromTheFourthWinOn) {
  auto clock = std::make_shared<engine::FixedClock>(
      engine::LocalClock::TimePoint{} + std::chrono::hours(1000), std::chrono::seconds(0));
  engine::Application::SetClock(clock);
  Load();
  Frames(3);
  clock->Advance(std::chrono::seconds(60));  // past the cool-down
  gm().levelsFinished = GetParam().levelsFinished;
  MenuUI::Instance->HideInGame();
  // Loading and the frames before may have recorded events too. Counting from this size on looks
  // only at what NextUI adds.
  size_t before = engine::sdk::Analytics::Get().events().size();
  MenuUI::Instance->NextUI();
  const auto& events = engine::sdk::Analytics::Get().events();
  bool asked = false;
  for (size_t i = before; i < events.size(); ++i)
    asked = asked || events[i].name == "video_ads_available";
  // The request is seen through its analytics event, so the test needs no advert to be shown.
  EXPECT_EQ(asked, GetParam().asks);
  EXPECT_TRUE(JoyStick::Enabled);
  EXPECT_EQ(GameManager::GameState, GameState::Game);
}

// 3 and 4 lie on the two sides of the limit, so moving it by one in either direction fails a case.
INSTANTIATE_TEST_SUITE_P(Wins, Continue, ::testing::Values(WinCase{3, false}, WinCase{4, true}));

}  // namespace
}  // namespace menutest
