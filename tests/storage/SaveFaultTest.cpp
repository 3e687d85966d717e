// Saving when the disk says no: the save locked by another program, read-only, on a full or
// failing disk, at the start or during play. The file is never moved aside or emptied, the
// game plays with the stored progress, commits that fail keep their changes (merged with
// newer ones) and retry every frame without freezing it, one log line tells of each episode,
// and the next start once the fault is gone finds the last successful commit or later.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsCommit.h"
#include "platform/storage/SettingsStore.h"
#include "storage/FaultVfs.h"
#include "storage/TempDir.h"
#include "support/WorldTest.h"

using namespace engine;
using support::Frames;  // the frames commit; their length does not matter here
using testing_vfs::Fault;
using testing_vfs::FaultOn;
namespace fs = std::filesystem;

namespace {

/// Another program holding the save's write lock while it lives.
class WriteLock {
 public:
  explicit WriteLock(const std::string& file) {
    sqlite3_open(file.c_str(), &db_);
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

/// A fault as the test applies it: a lock held by another connection, or one of the VFS's.
struct SaveFault {
  const char* name;
  Fault vfs;  // None: the lock
  const char* problem;
};

const SaveFault kFaults[] = {
    {"locked", Fault::None, "in use by another program"},
    {"disk_full", Fault::DiskFull, "disk full"},
    {"disk_error", Fault::DiskError, "disk error"},
    {"read_only", Fault::ReadOnly, "read-only"},  // last: not a fault during play
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

class SaveFaultTest : public ::testing::TestWithParam<SaveFault> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    PlayerPrefs::SetInt("Level", 1);
    PlayerPrefs::SetInt("Moneys", 500);
    PlayerPrefs::SetInt("Gems", 15);
    PlayerPrefs::Save();
    PlayerPrefs::Reset();
  }
  void TearDown() override { PlayerPrefs::Reset(); }

  /// The game starting on the save, with the store's waits cut short for the test.
  void Start() {
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::store().SetRetryInterval(SettingsStore::Millis(0));
    PlayerPrefs::store().SetExitWait(SettingsStore::Millis(50));
  }
  /// The fault, on while the returned object lives.
  std::shared_ptr<void> Apply() {
    if (GetParam().vfs == Fault::None) {
      auto lock = std::make_shared<WriteLock>(file());
      EXPECT_TRUE(lock->locked());
      return lock;
    }
    return std::make_shared<FaultOn>(GetParam().vfs);
  }
  /// What the next start reads, the fault gone.
  std::map<std::string, SettingsStore::Value> NextStart() {
    PlayerPrefs::Reset();
    SettingsStore s;
    EXPECT_TRUE(s.Open(file()));
    return s.values();
  }
  std::string file() const { return dir.path() + "/settings.sqlite"; }
  bool AnythingAside() const {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().find("broken") != std::string::npos) return true;
    return false;
  }

  testing_vfs::FaultVfs vfs;
  TempDir dir;
};

using Values = std::map<std::string, SettingsStore::Value>;

TEST_P(SaveFaultTest, AtTheStartTheProgressIsReadAndSavedOnceTheFaultIsGone) {
  Log::Capture log;
  auto fault = Apply();
  Start();
  EXPECT_FALSE(AnythingAside());
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1) << "the stored progress is played";
  EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 15);
  {
    World world;
    world.System<PlayerPrefsCommit>();
    PlayerPrefs::SetInt("Gems", 30);
    const auto started = std::chrono::steady_clock::now();
    Frames(world, 20);
    // Each frame waits at most about a millisecond (a frame of a 2 s lock wait would take 40 s).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(PlayerPrefs::store().hasPending());
    EXPECT_NE(PlayerPrefs::store().problem().find(GetParam().problem), std::string::npos)
        << PlayerPrefs::store().problem();
    fault.reset();
    PlayerPrefs::SetInt("Moneys", 450);  // merged with the change still pending
    Frames(world, 2);
    EXPECT_FALSE(PlayerPrefs::store().hasPending());
    EXPECT_TRUE(PlayerPrefs::store().problem().empty());
  }
  EXPECT_EQ(log.Count("cannot save"), 1) << "one line for the episode";
  EXPECT_EQ(log.Count("works again"), 1);
  EXPECT_EQ(NextStart(), (Values{{"Gems", 30}, {"Level", 1}, {"Moneys", 450}}));
}

// A file made read-only during play keeps the write access of the open file: not a fault.
class SaveFaultDuringPlay : public SaveFaultTest {};

TEST_P(SaveFaultDuringPlay, FailedCommitsStayPendingAndMerge) {
  Log::Capture log;
  Start();
  World world;
  world.System<PlayerPrefsCommit>();
  PlayerPrefs::SetInt("Gems", 20);
  Frames(world, 1);
  auto fault = Apply();
  for (int i = 1; i <= 10; ++i) {
    PlayerPrefs::SetInt("Moneys", 500 + i);
    Frames(world, 1);
  }
  PlayerPrefs::DeleteKey("Level");
  Frames(world, 1);
  EXPECT_TRUE(PlayerPrefs::store().hasPending());
  {
    SettingsStore reader;  // the file keeps the last successful commit meanwhile
    reader.Open(file());
    EXPECT_EQ(reader.values(), (Values{{"Gems", 20}, {"Level", 1}, {"Moneys", 500}}));
  }
  fault.reset();
  Frames(world, 1);
  EXPECT_FALSE(PlayerPrefs::store().hasPending());
  EXPECT_EQ(log.Count("cannot save"), 1);
  EXPECT_EQ(NextStart(), (Values{{"Gems", 20}, {"Moneys", 510}}));
}

TEST_P(SaveFaultDuringPlay, AFaultLastingToTheExitLeavesTheLastSuccessfulCommit) {
  Start();
  {
    World world;
    world.System<PlayerPrefsCommit>();
    PlayerPrefs::SetInt("Gems", 25);
    Frames(world, 1);
    auto fault = Apply();
    PlayerPrefs::SetInt("Gems", 40);
    Frames(world, 3);
    Log::Capture log;
    PlayerPrefs::Reset();  // the exit: the last try fails too
    EXPECT_EQ(log.Count("could not be saved"), 1);
  }
  EXPECT_EQ(NextStart(), (Values{{"Gems", 25}, {"Level", 1}, {"Moneys", 500}}));
  EXPECT_FALSE(AnythingAside());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& instance) { return std::string(instance.param.name); });
INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultDuringPlay, ::testing::ValuesIn(kFaults, kFaults + 3),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A first start in a folder where no file can be made yet: the game plays in memory, and
// the file is made, with everything stored so far, once it can be.
TEST(SaveFaultFresh, AFileThatCannotBeMadeYetIsMadeWithEverythingLater) {
  testing_vfs::FaultVfs vfs;
  TempDir dir;
  Log::Capture log;
  {
    FaultOn readOnly(Fault::ReadOnly);
    EXPECT_FALSE(PlayerPrefs::Open(dir.path()));
    PlayerPrefs::store().SetRetryInterval(SettingsStore::Millis(0));
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetString("RateUsNext", "later");
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::store().problem().empty());
  }
  PlayerPrefs::SetInt("Gems", 5);
  PlayerPrefs::Save();
  EXPECT_FALSE(PlayerPrefs::store().hasPending());
  PlayerPrefs::Reset();
  SettingsStore next;
  EXPECT_TRUE(next.Open(dir.path() + "/settings.sqlite"));
  EXPECT_EQ(next.values(), (Values{{"Gems", 5}, {"Level", 2}, {"RateUsNext", "later"}}));
  EXPECT_EQ(log.Count("cannot save"), 1);
}

}  // namespace
