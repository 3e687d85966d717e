// The scene reload's frame: assets/scenes/game.json played by the autopilot, then reloaded
// (as the chain's end does) every `gap` frames, `rounds` times.
//   build/bench_scene_reload [rounds] [gap]
// Per round the main thread's CPU time of the reload frame (the old scene unloaded, the
// read-ahead scene moved in and woken) and of the frame after it; the median over the rounds
// of each and of the frames between, and the reload over the median frame.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "platform/core/World.h"

namespace {

constexpr double kDt = 1.0 / 60;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 12;
  const int gap = argc > 2 ? std::atoi(argv[2]) : 600;
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("marchline-reload-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  marchline::SessionOptions so;
  so.scene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
  so.dataDir = dir.string();
  marchline::Session session(std::move(so));
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ostringstream pilotLog;
  session.Autoplay(pilotLog, kDt);
  long long frame = 0;
  auto tick = [&] {
    auto cpu = marchline::ThreadCpuTime();
    if (session.Frame(++frame, kDt, error) != marchline::Session::FrameResult::Ticked) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(marchline::ThreadCpuTime() - cpu).count();
  };
  std::vector<double> reloads, after, plain;
  std::printf("round  objects  reload_ms  next_ms\n");
  for (int r = 0; r < rounds; ++r) {
    for (int i = 0; i < gap; ++i) plain.push_back(tick());
    const size_t objects = session.world().objectCount();
    session.world().RequestSceneReload(0);
    reloads.push_back(tick());
    after.push_back(tick());
    std::printf("%5d  %7zu  %9.3f  %7.3f\n", r + 1, objects, reloads.back(), after.back());
  }
  const double median = Median(plain);
  std::printf("median: frame %.3f ms, reload %.3f ms, next %.3f ms; reload / frame %.1f\n", median,
              Median(reloads), Median(after), Median(reloads) / median);
  fs::remove_all(dir);
  return 0;
}
