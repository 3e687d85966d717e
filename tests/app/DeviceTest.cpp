// The device: URLs are only logged headless and never reach a shell, the wall clock can be
// replaced, reachability is a setting.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"

using namespace engine;

namespace {
class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override { Application::Reset(); }
};
}  // namespace

TEST_F(DeviceTest, HeadlessUrlsAreLoggedNotOpened) {
  Log::Capture log;
  Application::OpenURL("market://details?id=brenic.tolvash.querin.mosk");
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  EXPECT_EQ(log.Count("market://details?id=brenic.tolvash.querin.mosk"), 1);
  EXPECT_EQ(log.Count("headless"), 1);
}

TEST_F(DeviceTest, UrlsThatCouldActAsOptionsOrCommandsAreRefused) {
  Log::Capture log;
  for (const char* url : {"--help", "", "http://x\n; rm -rf ~"}) Application::OpenURL(url);
  EXPECT_TRUE(Application::openedUrls().empty());
  EXPECT_EQ(log.Count("refused"), 3);
  // Shell syntax inside an otherwise plain URL is just part of the one argument.
  Application::OpenURL("https://example.org/?q=$(reboot);`id`");
  EXPECT_EQ(Application::openedUrls().size(), 1u);
}

TEST_F(DeviceTest, ClockAndReachabilityAreReplaceable) {
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

  auto clock = std::make_shared<FixedClock>(LocalClock::TimePoint(std::chrono::seconds(1000)),
                                            std::chrono::hours(2));
  Application::SetClock(clock);
  clock->Advance(std::chrono::seconds(5));
  EXPECT_EQ(Application::clock().Now(), LocalClock::TimePoint(std::chrono::seconds(1005)));
  EXPECT_EQ(Application::clock().UtcOffset(clock->Now()), std::chrono::hours(2));
  Application::SetClock(nullptr);
  EXPECT_GT(Application::clock().Now().time_since_epoch().count(), 0);
}
