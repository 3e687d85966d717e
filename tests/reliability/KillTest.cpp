// The game killed at random moments of an autoplay run (a random frame, then a random moment
// within the next two): after every kill the settings file passes SQLite's integrity check
// and holds exactly the commit of the last frame the run reported complete ("committed frame
// N", RunReports.h), or of the frame after it (killed between its commit and its line; after
// the last frame, the commit of the run's shutdown); never an older one, never a mix of two.
// Each run also stores the frame it is on, so every frame's commit differs from the others.
//   MARCHLINE_KILLS (default 30) kills of runs of MARCHLINE_KILL_FRAMES (default 300)
//   frames, from MARCHLINE_KILL_SEED (default 1).
// A second test kills runs while a zone is being won (the 3 s of zoom and wait before the
// zone index moves on in memory): the count of won zones and the zone to start from are
// always found stored together.
//   MARCHLINE_WIN_KILLS (default 4) kills.
// A third kills runs while another program holds the save's write lock, or while the disk is
// full (SQLITE_FULL from a test VFS), some after the fault has gone again: the file holds the
// last commit the run reported (its failed commits report nothing), whole.
//   MARCHLINE_KILLS / 2 kills (at least 2).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "app/RunReports.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "reliability/Child.h"
#include "reliability/GameRun.h"
#include "reliability/Scale.h"
#include "storage/FaultVfs.h"
#include "storage/TempDir.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using Settings = std::map<std::string, engine::SettingsStore::Value>;

std::string Describe(const Settings& s) {
  std::ostringstream out;
  for (const auto& [key, value] : s) {
    out << key << '=';
    if (const int* i = std::get_if<int>(&value))
      out << *i;
    else
      out << '"' << std::get<std::string>(value) << '"';
    out << ' ';
  }
  return out.str();
}

/// What a settings file holds, read as the next start would.
Settings StoredSettings(const fs::path& file) {
  engine::SettingsStore store;
  store.Open(file.string());
  return store.values();
}

/// The run every kill interrupts: the game, plus the frame number stored each frame (it is
/// committed with the next frame's changes).
const long long kKillFrames = Scale("MARCHLINE_KILL_FRAMES", 300);

marchline::RunOptions KilledRun(const std::string& dataDir) {
  marchline::RunOptions o = GameRun(dataDir, kKillFrames);
  o.afterFrame = [](engine::World&, long long frame) {
    engine::PlayerPrefs::SetInt("test.frame", static_cast<int>(frame));
  };
  return o;
}

/// The settings after each frame's commit, from a run to its end (index 0: before frame 1),
/// then the file as the run left it: its shutdown commits the last frame's changes too.
std::vector<std::string> ReferenceCommits(double& seconds) {
  TempDir dir;
  auto started = std::chrono::steady_clock::now();
  Child child([&](const ChildOut& out) {
    marchline::RunOptions o = KilledRun(dir.path());
    auto store = o.afterFrame;
    o.afterFrame = [&](engine::World& w, long long frame) {
      out.Line(Describe(engine::PlayerPrefs::store().values()));  // as committed
      store(w, frame);
    };
    const int code = marchline::ScenarioRunner(o).Run();
    out.Line(Describe(StoredSettings(fs::path(dir.path()) / "settings.sqlite")));
    return code;
  });
  child.Finish();
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(child.exitCode(), 0);
  std::vector<std::string> commits{""};
  std::istringstream lines(child.output());
  for (std::string line; std::getline(lines, line);) commits.push_back(line);
  return commits;
}

/// The frame of the last whole "committed frame N level L" line (0: none).
long long LastCommitted(const std::string& output) {
  long long last = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (lines.eof()) break;  // a line cut by the kill has no end
    long long n = 0;
    if (std::sscanf(line.c_str(), "committed frame %lld", &n) == 1) last = n;
  }
  return last;
}

/// The last whole "frame N" line (0: none).
long long LastFrame(const std::string& output) {
  long long last = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (lines.eof()) break;
    long long n = 0;
    if (std::sscanf(line.c_str(), "frame %lld", &n) == 1) last = n;
  }
  return last;
}

/// What a kill left in the settings file `file`, checked as the next start would meet it: it
/// passes the integrity check, opens with nothing moved aside, and holds `commits[n]` (the
/// last commit the run reported) or `commits[n + 1]`, never an older one nor a mix. Each
/// check that fails is reported with `where`.
struct KilledFile {
  bool sound = false;  // intact and holding one of the two commits
  bool next = false;   // it holds the commit after the last reported one
};

KilledFile CheckKilledFile(const fs::path& file, const std::vector<std::string>& commits,
                           long long n, const std::string& where) {
  const std::string integrity = engine::IntegrityCheck(file);
  EXPECT_EQ(integrity, "ok") << where;
  engine::Log::Capture log;
  engine::SettingsStore store;
  EXPECT_TRUE(store.Open(file.string())) << where;
  EXPECT_EQ(log.Count("moved aside"), 0) << where;
  const std::string found = Describe(store.values());
  const bool whole = found == commits[n] || found == commits[n + 1];
  EXPECT_TRUE(whole) << where << ": the settings hold\n  " << found << "\nexpected\n  "
                     << commits[n] << "\nor\n  " << commits[n + 1];
  return {whole && integrity == "ok", found != commits[n]};
}

TEST(Kill, EveryKillLeavesTheLastReportedCommitOrTheNext) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const long long kills = Scale("MARCHLINE_KILLS", 30);
  std::mt19937 rng(static_cast<unsigned>(Scale("MARCHLINE_KILL_SEED", 1)));
  double runSeconds = 0;
  const std::vector<std::string> commits = ReferenceCommits(runSeconds);
  ASSERT_EQ(commits.size(), static_cast<size_t>(kKillFrames + 2));
  // A kill comes at a random frame, then at a random moment within the next two frames.
  std::uniform_int_distribution<long long> frame(0, kKillFrames);
  std::uniform_int_distribution<long long> delayUs(
      0, static_cast<long long>(2e6 * runSeconds / static_cast<double>(kKillFrames)));
  int beforeFirst = 0, midRun = 0, nextFound = 0, failures = 0;
  for (long long k = 0; k < kills && failures < 5; ++k) {
    TempDir dir;
    Child child([&](const ChildOut& out) {
      marchline::RunOptions o = KilledRun(dir.path());
      marchline::RunReportOptions reports;
      reports.commitLog = "/dev/fd/" + std::to_string(out.fd);
      std::string error;
      if (!marchline::AttachRunReports(o, reports, error)) return 3;
      return marchline::ScenarioRunner(o).Run();
    });
    ASSERT_TRUE(child.started());
    const long long target = frame(rng);
    child.ReadUntil([&](const std::string& out) { return LastCommitted(out) >= target; });
    child.ReadFor(std::chrono::microseconds(delayUs(rng)));
    child.Kill();
    const long long n = LastCommitted(child.output());
    (n == 0 ? beforeFirst : midRun) += n < kKillFrames;
    const fs::path file = fs::path(dir.path()) / "settings.sqlite";
    const std::string where = "kill " + std::to_string(k) + " after frame " + std::to_string(n);
    if (!fs::exists(file)) {
      EXPECT_EQ(n, 0) << where << ": the settings file is gone";
      continue;
    }
    const KilledFile left = CheckKilledFile(file, commits, n, where);
    failures += !left.sound;
    nextFound += left.next;
  }
  std::cout << kills << " kills: " << beforeFirst << " before the first commit, " << midRun
            << " during the run, " << kills - beforeFirst - midRun << " after its end; "
            << nextFound << " found the commit after the last reported one (a run takes "
            << runSeconds << " s)\n";
}

/// Frame at whose end a run wins its first zone: the tower falls, the hero stands on the flag.
constexpr long long kWinFrame = 10;
/// The win's zoom and wait: 3 s at 60 frames a second.
constexpr long long kWinWaitFrames = 180;

TEST(Kill, AKillWhileAZoneIsBeingWonFindsItsCountAndItsNextZoneStoredTogether) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const long long kills = Scale("MARCHLINE_WIN_KILLS", 4);
  std::mt19937 rng(static_cast<unsigned>(Scale("MARCHLINE_KILL_SEED", 1)));
  // The win's settings are committed at the end of the frame after it.
  // Well before the wait ends: a reader may see the lines a few frames late.
  std::uniform_int_distribution<long long> frame(kWinFrame + 1, kWinFrame + kWinWaitFrames / 2);
  for (long long k = 0; k < kills; ++k) {
    TempDir dir;
    Child child([&](const ChildOut& out) {
      marchline::RunOptions o = GameRun(dir.path(), kWinFrame + kWinWaitFrames + 60);
      o.autoplay = false;
      o.afterFrame = [](engine::World&, long long f) {
        if (f != kWinFrame) return;
        Level* front = GameManager::Instance->currentLevel();
        front->LevelComplete();
        front->PlayerJoinLevel();
      };
      marchline::RunReportOptions reports;
      reports.commitLog = "/dev/fd/" + std::to_string(out.fd);
      std::string error;
      if (!marchline::AttachRunReports(o, reports, error)) return 3;
      return marchline::ScenarioRunner(o).Run();
    });
    ASSERT_TRUE(child.started());
    const long long target = frame(rng);
    child.ReadUntil([&](const std::string& out) { return LastCommitted(out) >= target; });
    child.Kill();
    const long long n = LastCommitted(child.output());
    ASSERT_GE(n, target) << "the run ended early";
    const Settings s = StoredSettings(fs::path(dir.path()) / "settings.sqlite");
    auto stored = [&](const char* key) {
      auto it = s.find(key);
      const int* v = it == s.end() ? nullptr : std::get_if<int>(&it->second);
      return v ? *v : -1;
    };
    EXPECT_EQ(stored("LevelsFinished"), 1) << "killed after frame " << n << ": " << Describe(s);
    EXPECT_EQ(stored("Level"), 1) << "killed after frame " << n << ": " << Describe(s);
  }
}

/// Another program holding the save's write lock while it lives.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_busy_timeout(db_, 2000);
    locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool locked() const { return locked_; }

 private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
};

TEST(Kill, KillsDuringALockOrAFullDiskLeaveTheLastReportedCommit) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const long long kills = std::max(2LL, Scale("MARCHLINE_KILLS", 30) / 2);
  std::mt19937 rng(static_cast<unsigned>(Scale("MARCHLINE_KILL_SEED", 1)));
  double runSeconds = 0;
  const std::vector<std::string> commits = ReferenceCommits(runSeconds);
  ASSERT_EQ(commits.size(), static_cast<size_t>(kKillFrames + 2));
  std::uniform_int_distribution<long long> delayUs(
      0, static_cast<long long>(1e6 * runSeconds / static_cast<double>(kKillFrames)));
  std::uniform_int_distribution<long long> frame(1, kKillFrames / 2);
  std::uniform_int_distribution<long long> faultFrames(1, 20);
  int afterFault = 0, savedAfter = 0, failures = 0;
  for (long long k = 0; k < kills && failures < 3; ++k) {
    const bool lock = k % 2 == 0;
    const bool releaseFirst = (k / 2) % 2 == 1;
    TempDir dir;
    const fs::path file = fs::path(dir.path()) / "settings.sqlite";
    const fs::path full = fs::path(dir.path()) / "disk-full";
    Child child([&](const ChildOut& out) {
      testing_vfs::FaultVfs vfs;
      testing_vfs::FaultVfs::SetWhileExists(testing_vfs::Fault::DiskFull, full.string());
      marchline::RunOptions o = KilledRun(dir.path());
      marchline::RunReportOptions reports;
      reports.commitLog = "/dev/fd/" + std::to_string(out.fd);
      std::string error;
      if (!marchline::AttachRunReports(o, reports, error)) return 3;
      // Every frame is told too, so the faults last a number of frames, whatever the speed.
      o.afterFrame = [reported = o.afterFrame, &out](engine::World& w, long long f) {
        reported(w, f);
        out.Line("frame " + std::to_string(f));
      };
      o.beforeLoad = [](engine::World&) {
        engine::PlayerPrefs::store().SetRetryInterval(engine::SettingsStore::Millis(0));
      };
      return marchline::ScenarioRunner(o).Run();
    });
    ASSERT_TRUE(child.started());
    const long long target = frame(rng);
    child.ReadUntil([&](const std::string& out) { return LastCommitted(out) >= target; });
    const long long before = LastCommitted(child.output());
    auto framesPass = [&](long long count) {
      const long long until = LastFrame(child.output()) + count;
      child.ReadUntil([&](const std::string& out) { return LastFrame(out) >= until; });
      child.ReadFor(std::chrono::microseconds(delayUs(rng)));
    };
    {
      std::optional<WriteLock> held;
      if (lock) {
        held.emplace(file);
        ASSERT_TRUE(held->locked());
      } else {
        std::ofstream(full) << "full";
      }
      framesPass(faultFrames(rng));
      if (!releaseFirst) child.Kill();
    }
    fs::remove(full);
    if (releaseFirst) {
      framesPass(faultFrames(rng));
      child.Kill();
    }
    const long long n = LastCommitted(child.output());
    const std::string where = std::string(lock ? "locked" : "disk full") + " kill " +
                              std::to_string(k) + " after frame " + std::to_string(n);
    failures += !CheckKilledFile(file, commits, n, where).sound;
    afterFault += releaseFirst;
    savedAfter += releaseFirst && n > before;
  }
  std::cout << kills << " kills during a lock or a full disk; " << afterFault
            << " after it was gone, " << savedAfter << " of them after the run saved again\n";
}

}  // namespace
}  // namespace reliability
