// Headless speed of the default scene's autopilot playthrough (marchline run --autoplay).
//   build/bench_headless_speed [zones] [--rounds R] [--paced]
// 1. A clean run at full speed: game time over wall time, the multiple of real time.
// 2. The same run with the raw tick (the crowd's update and Bullet's collision detection of the
//    same world, RawTick in scale.cpp) timed after every frame: the best possible speed is one
//    frame's game time over the raw tick's cost, and the share is the real speed over it. The
//    raw crowd step moves the agents a second time, so this run plays a slightly other game;
//    it is used for the costs only. A run of a second or less is at the mercy of the shared
//    machine, so it plays R rounds (default 5), each a process of its own, and reports the
//    median share with the range.
// 3. With --paced, the run again paced at real time (each frame waits for its moment), and its
//    final state compared with the full-speed run's.
// Runs 1 and 3 write their final state (--dump) for that comparison, inside their time; run 2
// writes none: its game is not the others' and its end state is compared with nothing, so a
// dump there would only be the bench's work counted as the game's.
// `zones` (default 1) is how many zones the autopilot wins before the run stops. Each run is a
// child process of its own, as `marchline run` would be.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ScenarioRunner.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Outcome {
  long long frames = 0;
  double wall = 0;     // seconds for the whole run
  double rawWall = 0;  // seconds in the raw ticks (run 2)
  std::string dump;    // final state
  int exit = 0;
};

enum class Mode { FullSpeed, WithRaw, Paced };

Outcome Play(int zones, Mode mode) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("marchline-speed-" + std::to_string(getpid()) + "-" +
                                              std::to_string(static_cast<int>(mode)));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Outcome o;
  marchline::RunOptions opt;
  opt.scene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
  opt.dt = kDt;
  opt.dataDir = dir.string();
  opt.autoplay = true;
  opt.autoplayZones = zones;
  std::ostringstream pilotLog;
  opt.autoplayOut = &pilotLog;
  if (mode != Mode::WithRaw) opt.dump = (dir / "end.json").string();
  double accumulator = 0;
  Clock::time_point start;
  opt.afterFrame = [&](engine::World& world, long long frame) {
    o.frames = frame;
    if (mode == Mode::Paced) {
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(frame * kDt)));
    } else if (mode == Mode::WithRaw) {
      auto t0 = Clock::now();
      accumulator += kDt;
      while (accumulator >= 0.02) {
        accumulator -= 0.02;
        world.System<engine::PhysicsSystem>().DetectLibraryOnly();
      }
      world.System<engine::NavigationSystem>().StepCrowdOnly(static_cast<float>(kDt));
      o.rawWall += Seconds(Clock::now() - t0);
    }
  };
  start = Clock::now();
  o.exit = marchline::ScenarioRunner(opt).Run();
  o.wall = Seconds(Clock::now() - start);
  if (!opt.dump.empty()) {
    std::ifstream in(opt.dump);
    std::stringstream text;
    text << in.rdbuf();
    o.dump = text.str();
  }
  std::printf("  %s", pilotLog.str().c_str());
  fs::remove_all(dir);
  return o;
}

/// Plays in a child process: class-wide values (which outlive a scene, as in the game) start
/// as a fresh program's in every run.
Outcome PlayApart(int zones, Mode mode) {
  std::string result = std::filesystem::temp_directory_path() /
                       ("marchline-speed-" + std::to_string(getpid()) + ".result");
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    Outcome o = Play(zones, mode);
    std::ofstream out(result, std::ios::binary);
    out << o.frames << " " << o.wall << " " << o.rawWall << " " << o.exit << "\n" << o.dump;
    out.close();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome o;
  std::ifstream in(result, std::ios::binary);
  in >> o.frames >> o.wall >> o.rawWall >> o.exit;
  in.get();
  std::stringstream rest;
  rest << in.rdbuf();
  o.dump = rest.str();
  std::filesystem::remove(result);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  int zones = 1, rounds = 5;
  bool paced = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--paced")
      paced = true;
    else if (a == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else
      zones = std::atoi(argv[i]);
  }
  marchline::RegisterAllComponents();
  std::printf("== headless speed: default scene, autopilot, %d zone(s)\n", zones);
  Outcome fast = PlayApart(zones, Mode::FullSpeed);
  double game = static_cast<double>(fast.frames) * kDt;
  std::printf("full speed: %lld frames, %.1f s of game time in %.2f s: %.1f x real time\n",
              fast.frames, game, fast.wall, game / fast.wall);
  std::vector<double> shares;
  for (int round = 0; round < rounds; ++round) {
    Outcome raw = PlayApart(zones, Mode::WithRaw);
    double perFrame = (raw.wall - raw.rawWall) / static_cast<double>(raw.frames);
    double rawPerFrame = raw.rawWall / static_cast<double>(raw.frames);
    std::printf(
        "with the raw tick: run %.3f ms a frame, raw tick %.3f ms a frame; best possible "
        "%.1f x real time; share of it %.3f\n",
        1000 * perFrame, 1000 * rawPerFrame, kDt / rawPerFrame, rawPerFrame / perFrame);
    shares.push_back(rawPerFrame / perFrame);
  }
  std::sort(shares.begin(), shares.end());
  std::printf("share of the best possible over %d rounds: median %.3f, range %.3f-%.3f\n", rounds,
              shares[shares.size() / 2], shares.front(), shares.back());
  if (paced) {
    Outcome slow = PlayApart(zones, Mode::Paced);
    std::printf("paced at real time: %lld frames in %.1f s; end state %s the full-speed run's\n",
                slow.frames, slow.wall, slow.dump == fast.dump ? "equals" : "DIFFERS FROM");
    if (slow.dump != fast.dump) {
      size_t i = 0;
      while (i < slow.dump.size() && i < fast.dump.size() && slow.dump[i] == fast.dump[i]) ++i;
      size_t from = i > 200 ? i - 200 : 0;
      std::printf("first difference at %zu:\n  full speed: ...%s\n  paced:      ...%s\n", i,
                  fast.dump.substr(from, 300).c_str(), slow.dump.substr(from, 300).c_str());
    }
  }
  return fast.exit;
}
