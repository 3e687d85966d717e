// A process writing settings frame after frame is killed at random moments, many times: the
// file always passes SQLite's integrity check and holds exactly one whole frame's commit,
// never a mix of two frames, and never older than what an earlier run left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "storage/TempDir.h"

using namespace engine;

namespace {
/// The child: frames of four related writes, each committed whole; every 25th frame wipes
/// everything first, so a half-applied frame would show a missing key.
[[noreturn]] void WriteForever(const std::string& file) {
  SettingsStore s;
  s.Open(file);
  auto last = s.Get("frame");
  int frame = last ? std::get<int>(*last) : 0;
  for (;;) {
    ++frame;
    if (frame % 25 == 0) s.DeleteAll();
    s.Set("frame", frame);
    s.Set("a", frame);
    s.Set("text", "frame " + std::to_string(frame));
    s.Set("b", frame);
    s.Commit();
  }
}

/// Waits (up to 10 s) until the writer has committed at least one frame.
void WaitForFirstCommit(const std::string& file) {
  for (int i = 0; i < 1000; ++i) {
    sqlite3* db = nullptr;
    long long rows = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &st, nullptr);
      if (st && sqlite3_step(st) == SQLITE_ROW) rows = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (rows > 0) return;
    usleep(10000);
  }
}

int IntOf(const SettingsStore& s, const char* key) {
  auto v = s.Get(key);
  return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -1;
}
}  // namespace

TEST(SettingsKill, EveryKillLeavesOneWholeFrame) {
  TempDir dir;
  const std::string file = dir.path() + "/settings.sqlite";
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(500, 25000);
  int previous = 0;
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriteForever(file);
    // The first run writes something for sure; the others die at random moments.
    if (kill == 0)
      WaitForFirstCommit(file);
    else
      usleep(delayUs(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(IntegrityCheck(file), "ok") << "after kill " << kill;
    Log::Capture log;
    SettingsStore s;
    ASSERT_TRUE(s.Open(file));
    EXPECT_EQ(log.Count("moved aside"), 0) << "after kill " << kill;
    // After the first commit the settings are never empty: each wipe shares its
    // transaction with the writes of its frame.
    int frame = IntOf(s, "frame");
    ASSERT_GT(frame, 0) << "the settings were emptied after kill " << kill;
    ASSERT_GE(frame, previous) << "a committed frame was lost after kill " << kill;
    EXPECT_EQ(IntOf(s, "a"), frame);
    EXPECT_EQ(IntOf(s, "b"), frame);
    auto text = s.Get("text");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(std::get<std::string>(*text), "frame " + std::to_string(frame));
    EXPECT_EQ(s.values().size(), 4u);
    previous = frame;
  }
  EXPECT_GT(previous, 1) << "the writer made no progress";
}
