// A long headless run of the game with the autopilot: after a warm-up, resident memory stays
// within 5 % of what it was, and live objects, routines, timed calls and physics colliders
// stay within twice their warm-up peaks. When the autopilot finishes the chain before the time is
// up, the game starts again in the same process from the stored progress (as a player reopening
// it). Sanitizer builds skip the memory figure (their allocator holds freed memory back) and report
// leaks at exit instead.
//   MARCHLINE_SOAK_MINUTES (default 6) minutes of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/RunReports.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "reliability/GameRun.h"
#include "reliability/Scale.h"
#include "storage/TempDir.h"

namespace reliability {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(MARCHLINE_SANITIZED)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

struct Sample {
  double minute = 0;  // of game time since the soak began
  long rss = 0;       // KiB
  size_t objects = 0, routines = 0, timed = 0, colliders = 0;
};

struct Peaks {
  size_t objects = 0, routines = 0, timed = 0, colliders = 0;
  void Take(const Sample& s) {
    objects = std::max(objects, s.objects);
    routines = std::max(routines, s.routines);
    timed = std::max(timed, s.timed);
    colliders = std::max(colliders, s.colliders);
  }
};

size_t Colliders(engine::World& world) {
  auto* physics = world.FindSystem<engine::PhysicsSystem>();
  return physics ? physics->stats().colliders : 0;
}

TEST(Soak, MemoryStaysFlatAndLiveObjectsBounded) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const long long minutes = Scale("MARCHLINE_SOAK_MINUTES", 6);
  const long long frames = minutes * 60 * 60;
  const long long every = 600;  // a sample each 10 s of game time
  const long long printEvery = std::max(1LL, minutes / 12) * 3600;
  TempDir dir;
  std::vector<Sample> samples;
  long long played = 0;
  int runs = 0;
  while (played < frames) {
    marchline::RunOptions o = GameRun(dir.path(), frames - played, static_cast<uint64_t>(runs + 1));
    long long done = 0;
    o.afterFrame = [&](engine::World& world, long long f) {
      done = f;
      const long long total = played + f;
      if (total % every != 0) return;
      samples.push_back({static_cast<double>(total) / 3600.0, marchline::ResidentKiB(),
                         world.objectCount(), world.scheduler().routineCount(),
                         world.scheduler().timedCallCount(), Colliders(world)});
      if (total % printEvery == 0) std::printf("%s\n", marchline::StatsLine(world, total).c_str());
    };
    ASSERT_EQ(marchline::ScenarioRunner(o).Run(), 0) << "run " << runs;
    engine::PlayerPrefs::Reset();
    ASSERT_GT(done, 0);
    played += done;
    ++runs;
  }
  ASSERT_GE(samples.size(), 6u);
  // Warm-up: the first fifth of the run, at least its first four minutes. The first zones' wins
  // and their growing fights raise the heap's high-water mark once (by some 5 % of it), up to
  // the third zone.
  const double warmUpEnd = std::max(4.0, static_cast<double>(minutes) / 5);
  Peaks warm, after;
  long warmRss = 0;
  for (const Sample& s : samples) {
    if (s.minute <= warmUpEnd) {
      warm.Take(s);
      warmRss = s.rss;
    } else {
      after.Take(s);
    }
  }
  const Sample& last = samples.back();
  std::printf(
      "soak: %lld min of game time in %d run(s); rss %ld KiB after the warm-up (%.1f min), "
      "%ld KiB at the end (%+.2f %%); peaks warm-up / after: objects %zu / %zu, routines %zu / "
      "%zu, timed calls %zu / %zu, colliders %zu / %zu\n",
      minutes, runs, warmRss, warmUpEnd, last.rss,
      100.0 * static_cast<double>(last.rss - warmRss) / static_cast<double>(warmRss), warm.objects,
      after.objects, warm.routines, after.routines, warm.timed, after.timed, warm.colliders,
      after.colliders);
  if (kMeasuresMemory) {
    EXPECT_LT(static_cast<double>(last.rss), 1.05 * static_cast<double>(warmRss))
        << "resident memory grew by more than 5 % after the warm-up";
  }
  EXPECT_LE(after.objects, 2 * warm.objects);
  EXPECT_LE(after.routines, 2 * warm.routines + 20);
  EXPECT_LE(after.timed, 2 * warm.timed + 20);
  EXPECT_LE(after.colliders, 2 * warm.colliders);
}

}  // namespace
}  // namespace reliability
