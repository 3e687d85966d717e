// The window tells the player when progress cannot be saved: with the save locked by another
// program for the whole run, a small line reads "progress can't be saved: ..." in the last
// frame; with the lock gone, the next run shows none and finds the progress of the first.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/storage/SettingsStore.h"
#include "window/WindowProcess.h"

namespace window_test {
namespace {

const nlohmann::json* Notice(const std::string& layoutFile) {
  static nlohmann::json layout;
  std::ifstream in(layoutFile);
  layout = nlohmann::json::parse(in, nullptr, false);
  if (!layout.is_object()) return nullptr;
  for (const auto& item : layout["items"])
    if (item["path"] == "save-notice") return &item;
  return nullptr;
}

TEST(SaveNotice, ShownWhileTheSaveIsLockedAndGoneWithTheLock) {
  if (MarchlineExe().empty() || !HaveXvfb()) GTEST_SKIP() << "needs marchline and xvfb-run";
  const std::string dir = TempDir("SaveNotice");
  const std::string file = dir + "/settings.sqlite";
  {
    engine::SettingsStore s;
    s.Open(file);
    s.Set("Gems", 15);
    s.Commit();
  }
  const std::string layout = dir + "/layout.json";
  const std::vector<std::string> play = {"play",     "--scene", kGame,      "--data-dir", dir,
                                         "--frames", "200",     "--layout", layout};
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ChildResult r = RunInXvfb(play);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const nlohmann::json* notice = Notice(layout);
    ASSERT_NE(notice, nullptr) << "no notice in the last frame";
    EXPECT_EQ((*notice)["text"], "progress can't be saved: the save is in use by another program");
  }
  std::vector<std::string> again = play;
  again[6] = "30";  // --frames
  ChildResult r = RunInXvfb(again);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(Notice(layout), nullptr);
  engine::SettingsStore next;
  next.Open(file);
  auto gems = next.Get("Gems");
  ASSERT_TRUE(gems.has_value());
  EXPECT_GE(std::get<int>(*gems), 15) << "the stored progress survived the locked run";
}

}  // namespace
}  // namespace window_test
