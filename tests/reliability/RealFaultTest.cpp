// The game on a save it cannot write, made so by the system itself rather than a test VFS:
// the file read-only to its owner (chmod 444, the game run as an unprivileged user when the
// test runs as root, who writes anyway), and a full disk (a small tmpfs, where the test may
// mount one). The game plays its frames, nothing is moved aside, one line tells of it, and
// the file keeps the progress of the last run that could save, for the next start to find.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "reliability/Child.h"
#include "reliability/GameRun.h"
#include "storage/TempDir.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
constexpr long long kFaultFrames = 240;
constexpr uid_t kNobody = 65534;
constexpr int kSceneOutOfReach = 10;

struct FaultRun {
  int exitCode = -1;
  long long frames = 0;
  int movedAside = 0, cannotSave = 0;
};

/// One run of the game in a child; `asNobody` drops root's rights first.
FaultRun PlayOn(const std::string& dataDir, bool asNobody = false) {
  Child child([&](const ChildOut& out) {
    if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 9;
    engine::Log::Capture log;
    marchline::RunOptions o = GameRun(dataDir, kFaultFrames);
    // A checkout in a folder only root may enter (mktemp -d) is out of nobody's reach.
    if (asNobody && access(o.scene.c_str(), R_OK) != 0) return kSceneOutOfReach;
    long long frames = 0;
    o.afterFrame = [&](engine::World&, long long f) { frames = f; };
    int code = marchline::ScenarioRunner(o).Run();
    engine::PlayerPrefs::store().SetExitWait(engine::SettingsStore::Millis(50));
    engine::PlayerPrefs::Reset();
    out.Line(std::to_string(frames) + " " + std::to_string(log.Count("moved aside")) + " " +
             std::to_string(log.Count("cannot save")));
    return code;
  });
  child.Finish();
  FaultRun p;
  p.exitCode = child.exitCode();
  std::istringstream(child.output()) >> p.frames >> p.movedAside >> p.cannotSave;
  return p;
}

std::map<std::string, engine::SettingsStore::Value> SaveIn(const std::string& dir) {
  engine::SettingsStore s;
  s.Open(dir + "/settings.sqlite");
  return s.values();
}

TEST(RealFaults, AReadOnlySaveIsPlayedAndKept) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  TempDir dir;
  ASSERT_EQ(PlayOn(dir.path()).exitCode, 0);
  const auto progress = SaveIn(dir.path());
  ASSERT_FALSE(progress.empty());
  const fs::path file = fs::path(dir.path()) / "settings.sqlite";
  const bool root = geteuid() == 0;
  if (root) {
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      ASSERT_EQ(chown(e.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FaultRun p = PlayOn(dir.path(), root);
  if (p.exitCode == kSceneOutOfReach) GTEST_SKIP() << "the game's files cannot be read as nobody";
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.frames, kFaultFrames);
  EXPECT_EQ(p.movedAside, 0);
  EXPECT_EQ(p.cannotSave, 1) << "one line for the episode";
  EXPECT_EQ(SaveIn(dir.path()), progress) << "the save is neither reset nor changed";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  FaultRun next = PlayOn(dir.path(), root);
  EXPECT_EQ(next.cannotSave, 0);
  EXPECT_EQ(next.movedAside, 0);
}

/// A tmpfs mounted on a folder while it lives (root only; skipped where mounting fails).
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& dir) : dir_(dir) {
    mounted_ = geteuid() == 0 && mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  /// Fills what is left of the disk.
  void Fill() {
    std::ofstream filler(dir_ + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  }
  void Empty() { fs::remove(dir_ + "/filler"); }

 private:
  std::string dir_;
  bool mounted_ = false;
};

TEST(RealFaults, AFullDiskKeepsTheSaveForTheNextStart) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  TempDir dir;
  SmallDisk disk(dir.path());
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (the test VFS covers it)";
  ASSERT_EQ(PlayOn(dir.path()).exitCode, 0);
  const auto progress = SaveIn(dir.path());
  ASSERT_FALSE(progress.empty());
  disk.Fill();
  FaultRun p = PlayOn(dir.path());
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.frames, kFaultFrames);
  EXPECT_EQ(p.movedAside, 0);
  EXPECT_EQ(p.cannotSave, 1) << "one line for the episode";
  disk.Empty();
  EXPECT_EQ(SaveIn(dir.path()), progress) << "the save is neither reset nor changed";
  FaultRun next = PlayOn(dir.path());
  EXPECT_EQ(next.movedAside, 0);
  EXPECT_EQ(next.cannotSave, 0);
}

}  // namespace
}  // namespace reliability
