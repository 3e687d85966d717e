/*
 * Opens the report files a run asks for and installs hooks in its options that write one line at a
 * time to them. AttachRunReports opens each file before it sets a hook, so a failed open leaves
 * the run's options as they were. The hooks share ownership of their descriptors, which close when
 * the last copy of a hook is gone. Frame costs arrive through one hook, commit and stats lines
 * through another that wraps the hook already there.
 */
#include "app/RunReports.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"

namespace marchline {

namespace {
/// An output descriptor closed with the last hook that holds it.
struct Output {
  int fd = -1;
  ~Output() {
    if (fd >= 0) ::close(fd);
  }
  void Line(const std::string& text) const {
    std::string line = text + "\n";
    // One write: a pipe takes lines this short whole.
    [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
  }
};

// Creates the file or empties an existing one; an existing pipe is opened as it is. Null, with
// `error` set, when the open fails.
std::shared_ptr<Output> OpenOutput(const std::string& path, std::string& error) {
  auto out = std::make_shared<Output>();
  out->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out->fd < 0) {
    error = "cannot write " + path;
    return nullptr;
  }
  return out;
}
}  // namespace

// The second number of statm is the resident page count. With pages of 4096 bytes, 500 resident
// pages give 500 * 4 = 2000 KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string StatsLine(engine::World& world, long long frame) {
  engine::PhysicsSystem::Stats physics;
  if (auto* p = world.FindSystem<engine::PhysicsSystem>()) physics = p->stats();
  return fmt::format(
      "stats frame {} time {:.1f} objects {} routines {} timed {} colliders {} bodies {} rss {}",
      frame, world.timeState().unscaledTime, world.objectCount(), world.scheduler().routineCount(),
      world.scheduler().timedCallCount(), physics.colliders, physics.bodies, ResidentKiB());
}

bool AttachRunReports(RunOptions& run, const RunReportOptions& reports, std::string& error) {
  std::shared_ptr<Output> commits, stats;
  if (!reports.commitLog.empty() && !(commits = OpenOutput(reports.commitLog, error))) return false;
  if (!reports.stats.empty() && !(stats = OpenOutput(reports.stats, error))) return false;
  if (!reports.frameTimes.empty()) {
    auto times = OpenOutput(reports.frameTimes, error);
    if (!times) return false;
    run.frameCost = [times](long long, const SessionOptions::FrameCost& cost) {
      using std::chrono::microseconds, std::chrono::duration_cast;
      std::string line = fmt::format("{} wall {}", duration_cast<microseconds>(cost.cpu).count(),
                                     duration_cast<microseconds>(cost.wall).count());
      if (cost.sinceStart.count() > 0)
        line += fmt::format(" startup {}", duration_cast<microseconds>(cost.sinceStart).count());
      times->Line(line);
    };
  }
  if (!commits && !stats) return true;
  // Seconds become frames, rounded to nearest: 60 s at 1/60 s per frame is 3600. At least 1, since
  // the hook takes the frame number modulo this.
  const long long every = std::max(1LL, static_cast<long long>(reports.statsEvery / run.dt + 0.5));
  run.afterFrame = [commits, stats, every, previous = run.afterFrame](engine::World& world,
                                                                      long long frame) {
    // A frame whose commit failed (locked, full disk) is not reported: its changes wait.
    const bool committed = !engine::PlayerPrefs::store().hasPending();
    // The pending state is read before the earlier hook runs, so settings that hook changes do not
    // hide this frame's commit.
    if (previous) previous(world, frame);
    if (commits && committed)
      commits->Line(
          fmt::format("committed frame {} level {}", frame, engine::PlayerPrefs::GetInt("Level")));
    if (stats && frame % every == 0) stats->Line(StatsLine(world, frame));
  };
  return true;
}

}  // namespace marchline
