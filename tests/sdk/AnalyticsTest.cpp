// Scenarios for the simulated analytics SDK: buffered events written as JSON lines, the
// caller's map reused at once, and failures raised to the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/sdk/Analytics.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/StateDump.h"

using namespace engine;
using namespace engine::sdk;
namespace fs = std::filesystem;

namespace {
// Drives the simulated analytics SDK through a fresh world and a private temporary folder,
// checking events both in memory and in the written file. A report only puts an event in the
// buffer; a send then appends the buffered events to the file and empties the buffer, so the order
// report, send, read matters. ReportStart refills one caller-owned map, which lets the tests show
// that stored events do not follow later changes to it. Failures arrive as AnalyticsError, and the
// buffer has to survive them.
struct AnalyticsScene : ::testing::Test {
  World world;
  Analytics& analytics = Analytics::Of(world);
  fs::path folder;

  void SetUp() override {
    // The process id and the test name keep runs side by side out of each other's files.
    folder = fs::temp_directory_path() /
             ("marchline-analytics-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Sends append, so a file left by an earlier run would spoil the line counts.
    fs::remove_all(folder);
    analytics.SetDataDirectory((folder / "data").string());
  }
  void TearDown() override { fs::remove_all(folder); }
  // A file that cannot be opened gives an empty list, the same as an empty file, so tests that
  // care about the difference ask fs::exists.
  std::vector<std::string> Lines() const {
    std::ifstream in(analytics.filePath());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  /// Reports "video_ads_started" the way the game's manager fills its one map.
  void ReportStart(AnalyticsParams& data, const char* placement) {
    // Without the clear, a key from another event, such as "level_number", would be reported along
    // with these four.
    data.Clear();
    data.Set("ad_type", "rewarded");
    data.Set("placement", placement);
    data.Set("result", "start");
    data.Set("connection", false);
    analytics.ReportEvent("video_ads_started", data);
  }
};
}  // namespace

TEST_F(AnalyticsScene, SendingAppendsOneJsonLinePerBufferedEventWithParametersInOrder) {
  AnalyticsParams data;
  ReportStart(data, "revive");
  data.Clear();
  data.Set("level_number", 1);
  analytics.ReportEvent("level_start", data);
  EXPECT_FALSE(fs::exists(analytics.filePath())) << "nothing is written before the send";
  EXPECT_EQ(analytics.bufferedCount(), 2u);

  analytics.SendBufferedEvents();
  EXPECT_EQ(analytics.bufferedCount(), 0u);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The order is checked on the raw text because nlohmann::json sorts the keys of a parsed object
  // and would hide it.
  EXPECT_EQ(lines[0].find(R"("params":{"ad_type":"rewarded","placement":"revive",)"
                          R"("result":"start","connection":false})"),
            lines[0].find("\"params\""))
      << lines[0];
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["name"], "video_ads_started");
  nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["params"]["level_number"], 1);
  // The JSON library treats 1 and 1.0 as equal, so the number's kind needs its own check.
  EXPECT_TRUE(second["params"]["level_number"].is_number_integer());

  ReportStart(data, "chest");
  analytics.SendBufferedEvents();
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u) << "a later send appends";
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["placement"], "chest");
}

TEST_F(AnalyticsScene, TheCallersMapCanBeRefilledAtOnceAfterAReport) {
  AnalyticsParams data;
  ReportStart(data, "revive");
  ReportStart(data, "upgrade");
  // Event 0 must still say "revive" and event 1 "upgrade" after this, which holds only if each
  // report took its own copy.
  data.Set("placement", "changed after the report");
  ASSERT_EQ(analytics.events().size(), 2u);
  EXPECT_EQ(std::get<std::string>(*analytics.events()[0].params.Find("placement")), "revive");
  EXPECT_EQ(std::get<std::string>(*analytics.events()[1].params.Find("placement")), "upgrade");
  EXPECT_EQ(analytics.events()[0].params.size(), 4u);
}

TEST_F(AnalyticsScene, AFailingSdkRaisesToTheCallerAndChangesNothing) {
  AnalyticsParams data;
  ReportStart(data, "revive");
  analytics.SetFailing(true);
  // The map is already refilled with "lost" when ReportEvent throws, yet the event count must stay
  // at one.
  EXPECT_THROW(ReportStart(data, "lost"), AnalyticsError);
  EXPECT_THROW(analytics.SendBufferedEvents(), AnalyticsError);
  EXPECT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.bufferedCount(), 1u) << "kept for a later send";
  EXPECT_FALSE(fs::exists(analytics.filePath()));

  analytics.SetFailing(false);
  // One line comes out: "revive" waited in the buffer through the failed send, and "lost" never
  // entered it.
  analytics.SendBufferedEvents();
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsScene, AnUnwritableDataFolderRaisesToo) {
  fs::create_directories(folder);
  // An ordinary file stands where the folder should be, which fails even for a user whom
  // permission bits would not stop. The temporary stream closes at the end of the statement, so
  // the file is complete before the send.
  std::ofstream(folder / "file") << "not a folder";
  analytics.SetDataDirectory((folder / "file").string());
  analytics.ReportEvent("level_start");
  EXPECT_THROW(analytics.SendBufferedEvents(), AnalyticsError);
  EXPECT_EQ(analytics.bufferedCount(), 1u);
}

TEST_F(AnalyticsScene, EveryReportedEventIsInTheDump) {
  RegisterEngineComponents();
  AnalyticsParams data;
  data.Set("level_number", 3);
  data.Set("level_number", 4);  // a key put again keeps its place and takes the new value
  analytics.ReportEvent("level_finish", data);
  nlohmann::json dumped = StateDump::Make(world)["analytics"];
  ASSERT_EQ(dumped.size(), 1u);
  EXPECT_EQ(dumped[0]["name"], "level_finish");
  // Comparing the whole object also proves that the key set twice appears once, with 4 and not 3.
  EXPECT_EQ(dumped[0]["params"], (nlohmann::json{{"level_number", 4}}));
}
