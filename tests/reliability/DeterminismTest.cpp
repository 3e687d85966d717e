// Determinism: the autopilot plays seed after seed while the run is recorded; each recording
// is then replayed without the autopilot, and the state hash after every frame of the replay
// equals the recorded one (the replay checks each frame itself; both runs also write every
// frame's hash, compared here line by line).
//   MARCHLINE_REPLAY_SEEDS (default 2) seeds x MARCHLINE_REPLAY_MINUTES (default 1) minutes of
//   game time, MARCHLINE_REPLAY_JOBS (default 2) seeds at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "platform/core/Log.h"
#include "reliability/Child.h"
#include "reliability/GameRun.h"
#include "reliability/Scale.h"
#include "storage/TempDir.h"

namespace reliability {
namespace {

/// `marchline` with these arguments, started in a child process.
std::unique_ptr<Child> Marchline(std::vector<std::string> args) {
  return std::make_unique<Child>([args](const ChildOut&) mutable {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    [[maybe_unused]] FILE* quiet = std::freopen("/dev/null", "w", stdout);  // the autopilot's lines
    std::vector<char*> argv;
    std::string name = "marchline";
    argv.push_back(name.data());
    for (std::string& a : args) argv.push_back(a.data());
    return marchline::RunCli(static_cast<int>(argv.size()), argv.data());
  });
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

/// The first frame whose hashes differ (1-based), or 0 when the lists are equal.
size_t FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) return i + 1;
  return 0;
}

struct Seed {
  long long seed = 0;
  TempDir dir;
  std::string file(const char* name) const { return dir.path() + "/" + name; }
};

TEST(Determinism, EveryFrameOfEveryRecordedSeedReplaysToTheSameState) {
  const long long seeds = Scale("MARCHLINE_REPLAY_SEEDS", 2);
  const long long minutes = Scale("MARCHLINE_REPLAY_MINUTES", 1);
  const long long jobs = Scale("MARCHLINE_REPLAY_JOBS", 2);
  const std::string frames = std::to_string(minutes * 60 * 60);
  long long replayed = 0;
  for (long long first = 1; first <= seeds; first += jobs) {
    std::vector<std::unique_ptr<Seed>> batch;
    for (long long s = first; s < first + jobs && s <= seeds; ++s) {
      batch.push_back(std::make_unique<Seed>());
      batch.back()->seed = s;
    }
    std::vector<std::unique_ptr<Child>> runs;
    for (const auto& s : batch)
      runs.push_back(
          Marchline({"run", "--scene", GameScene(), "--autoplay", "--frames", frames, "--seed",
                     std::to_string(s->seed), "--data-dir", s->file("data"), "--record",
                     s->file("run.rec"), "--hashes", s->file("recorded.hashes")}));
    for (auto& r : runs) r->Finish();
    for (size_t i = 0; i < batch.size(); ++i)
      ASSERT_EQ(runs[i]->exitCode(), 0) << "seed " << batch[i]->seed << ": the recorded run";
    runs.clear();
    for (const auto& s : batch)
      runs.push_back(Marchline(
          {"run", "--replay", s->file("run.rec"), "--hashes", s->file("replayed.hashes")}));
    for (auto& r : runs) r->Finish();
    for (size_t i = 0; i < batch.size(); ++i) {
      const Seed& s = *batch[i];
      EXPECT_EQ(runs[i]->exitCode(), 0) << "seed " << s.seed << ": the replay found a difference";
      auto recorded = Lines(s.file("recorded.hashes"));
      auto replay = Lines(s.file("replayed.hashes"));
      EXPECT_EQ(recorded.size(), static_cast<size_t>(minutes * 3600)) << "seed " << s.seed;
      EXPECT_EQ(FirstDifference(recorded, replay), 0u)
          << "seed " << s.seed << ": the first frame whose state differs";
      replayed += FirstDifference(recorded, replay) == 0 && runs[i]->exitCode() == 0;
    }
  }
  std::cout << replayed << " of " << seeds << " seeds x " << minutes
            << " min replayed with every frame's state equal\n";
}

// The simulation's parallel work (trigger sensing, navigation tiles) gives the same game for
// any number of threads: the autopilot plays the same minutes with 1, 2 and 8, every frame's
// state hash compared.
TEST(Determinism, EveryFrameIsTheSameWithOneTwoOrEightThreads) {
  const std::string frames = std::to_string(Scale("MARCHLINE_REPLAY_MINUTES", 1) * 60 * 60);
  const char* counts[] = {"1", "2", "8"};
  std::vector<std::unique_ptr<Seed>> dirs;
  std::vector<std::unique_ptr<Child>> runs;
  for (const char* n : counts) {
    dirs.push_back(std::make_unique<Seed>());
    runs.push_back(Marchline({"run", "--scene", GameScene(), "--autoplay", "--frames", frames,
                              "--seed", "3", "--threads", n, "--data-dir",
                              dirs.back()->file("data"), "--hashes", dirs.back()->file("hashes")}));
  }
  for (auto& r : runs) r->Finish();
  for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i]->exitCode(), 0) << counts[i];
  auto one = Lines(dirs[0]->file("hashes"));
  ASSERT_EQ(one.size(), static_cast<size_t>(std::stoll(frames)));
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_EQ(FirstDifference(one, Lines(dirs[i]->file("hashes"))), 0u)
        << counts[i] << " threads: the first frame whose state differs from one thread's";
}

}  // namespace
}  // namespace reliability
