// The real game in the window during a fight: assets/scenes/game.json played by the autopilot
// until a zone holds both armies (at least kArmy units of each side), then frames measured as
// the window plays them (FramePresenter: scene, shadows, interface), animation on. Under Mesa's
// no-op driver (GALLIUM_NOOP=1 is set unless the environment says otherwise), so the figures
// are our CPU work (simulation, gathering, GL submission), not the software rasteriser's.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench_window_game
// The engine's work stays on one thread, so the frame's CPU time is the main thread's (read
// from the thread's own clock: other processes on a busy machine do not count).
// Counters: draw calls per frame (scene + interface: mean and worst), the CPU time of a frame
// (tick + drawing submission) as a share of a 60 fps frame (mean and worst), its split, and
// the frame's wall-clock share beside it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Session.h"
#include "army/UnitController.h"
#include "platform/backend/FramePresenter.h"
#include "platform/backend/GameWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Workers.h"
#include "platform/input/PointerDispatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kArmy = 6;                  // units of each side that make a fight
constexpr long long kLongest = 60 * 240;  // frames searched for one
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Armies {
  int friendly = 0, enemy = 0;
};

void Count(const engine::GameObject& go, Armies& a) {
  if (!go.activeInHierarchy()) return;
  if (auto* unit = go.GetComponent<UnitController>()) ++(unit->isEnemy ? a.enemy : a.friendly);
  const engine::Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) Count(t.GetChild(i).gameObject(), a);
}

Armies CountArmies(engine::World& world) {
  Armies a;
  for (engine::Transform* root : world.roots()) Count(root->gameObject(), a);
  return a;
}

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Game {
  std::unique_ptr<engine::backend::GameWindow> window;
  std::unique_ptr<marchline::Session> session;
  engine::backend::FramePresenter presenter;
  std::ostringstream pilotLog;
  std::string error;
  long long frame = 0;

  bool Open(const std::string& dataDir) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return error = SDL_GetError(), false;
    window = engine::backend::GameWindow::Open({}, error);
    if (!window) return false;
    SDL_GL_SetSwapInterval(0);  // measure the work, not the display's pace
    marchline::SessionOptions so;
    so.scene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
    so.headless = false;
    so.dataDir = dataDir;
    session = std::make_unique<marchline::Session>(std::move(so));
    if (!session->Start(error)) return false;
    session->Autoplay(pilotLog, kFrameSeconds);
    return presenter.Init(kFont, error);
  }

  /// One frame as the window plays it; `tickMs` and `drawMs` get its two parts' CPU time,
  /// `wallMs` the wall clock of both.
  bool Play(double& tickMs, double& drawMs, double& wallMs) {
    auto w0 = Clock::now();
    auto t0 = marchline::ThreadCpuTime();
    if (session->Frame(++frame, kFrameSeconds, error) != marchline::Session::FrameResult::Ticked)
      return false;
    auto t1 = marchline::ThreadCpuTime();
    engine::World& world = session->world();
    presenter.Frame(world, *window, engine::PointerDispatcher::Of(world).pressed());
    auto t2 = marchline::ThreadCpuTime();
    wallMs = Ms(w0, Clock::now());
    tickMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    drawMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    window->Present();
    return true;
  }
};

void BM_GameFightFrame(benchmark::State& state) {
  setenv("GALLIUM_NOOP", "1", 0);
  marchline::RegisterAllComponents();
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("marchline-window-game-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Game game;
  if (!game.Open(dir.string())) return state.SkipWithError(("no game: " + game.error).c_str());
  engine::Workers::SetThreads(1);
  double tick = 0, draw = 0, wall = 0;
  Armies armies;
  // Drawn all along (trails and the interface's state as a player's), measured from the fight.
  while (game.frame < kLongest) {
    if (!game.Play(tick, draw, wall)) return state.SkipWithError(game.error.c_str());
    armies = CountArmies(game.session->world());
    if (armies.friendly >= kArmy && armies.enemy >= kArmy) break;
  }
  if (game.frame >= kLongest) return state.SkipWithError("no fight with both armies came");
  const long long fightFrame = game.frame;
  double tickMs = 0, drawMs = 0, worstMs = 0, wallMs = 0;
  int frames = 0, calls = 0, worstCalls = 0, sceneCalls = 0, instances = 0;
  for (auto _ : state) {
    if (!game.Play(tick, draw, wall)) return state.SkipWithError(game.error.c_str());
    wallMs += wall;
    const auto& stats = game.presenter.stats();
    tickMs += tick;
    drawMs += draw;
    worstMs = std::max(worstMs, tick + draw);
    calls += stats.total();
    sceneCalls += stats.drawCalls;
    instances += stats.instances;
    worstCalls = std::max(worstCalls, stats.total());
    ++frames;
  }
  Armies after = CountArmies(game.session->world());
  state.counters["draw_calls_per_frame"] = double(calls) / frames;
  state.counters["draw_calls_worst"] = worstCalls;
  state.counters["scene_draw_calls"] = double(sceneCalls) / frames;
  state.counters["instances"] = double(instances) / frames;
  state.counters["cpu_share_of_16_7ms"] = (tickMs + drawMs) / frames / kFrameMs;
  state.counters["cpu_share_worst"] = worstMs / kFrameMs;
  state.counters["wall_share_of_16_7ms"] = wallMs / frames / kFrameMs;
  state.counters["tick_share"] = tickMs / (tickMs + drawMs);
  state.counters["draw_share"] = drawMs / (tickMs + drawMs);
  state.counters["fight_from_s"] = double(fightFrame) * kFrameSeconds;
  state.counters["units_at_end"] = after.friendly + after.enemy;
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GameFightFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_MAIN();
