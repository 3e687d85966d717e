// What clips cost, headless.
// BM_ClipSampling: kSoldiers copies of the army soldier's model (the UnitAK prefab's Model
//   tree: 11 parts, 9 drawn) with its Animator and controller ("animator:Soldier": idle blended
//   into a run by "velocity", cross-fades into "Shoot"), against the same bare models whose
//   Animator has no controller: the sampling cost per animated object per frame.
// BM_GameFightSampling: the game itself (assets/scenes/game.json, the autopilot playing) from
//   the first fight with both armies: each frame's tick, and the frame's sampling once more on
//   its own (the AnimationSystem's step run again, timed) to split it out. The figure: sampling
//   per animated object over the tick per object without it (the same ratio for the whole).
//   build/bench_animation_sampling
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Session.h"
#include "army/UnitController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/serialization/SceneLoader.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
constexpr float kDt = 1.0f / 60;
constexpr int kSoldiers = 400;
constexpr int kWarmFrames = 30, kFrames = 240;

/// A scene of `count` soldiers in a grid; with `clips` false their Animators have no controller.
std::string SoldierScene(int count, bool clips) {
  const std::string root = std::string(MARCHLINE_SOURCE_DIR) + "/assets/";
  json prefab = json::parse(std::ifstream(root + "prefabs/UnitAK.json"));
  json model;
  for (const json& child : prefab["object"]["children"])
    if (child["name"] == "Model") model = child;
  json animator = {{"type", "Animator"}, {"fields", json::object()}};
  if (clips) animator["fields"]["runtimeAnimatorController"] = "animator:Soldier";
  json objects = json::array();
  for (int i = 0; i < count; ++i)
    objects.push_back({{"name", "Soldier" + std::to_string(i)},
                       {"position", {2.0 * (i % 20), 0, 2.0 * (i / 20)}},
                       {"components", {animator}},
                       {"children", {model}}});
  json scene = {{"format", "marchline-scene/1"}, {"name", "clips"}, {"objects", objects}};
  return scene.dump();
}

/// Milliseconds per frame of the world's tick over kFrames frames, half the soldiers running.
double TickMs(bool clips) {
  engine::World world;
  const std::string path = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/clips.json";
  auto loaded = engine::SceneLoader::LoadText(world, SoldierScene(kSoldiers, clips), path);
  if (!loaded.ok()) return -1;
  int i = 0;
  for (engine::Transform* t : world.roots())
    if (auto* a = t->gameObject().GetComponent<engine::Animator>())
      a->SetFloat("velocity", i++ % 2 ? 3.5f : 0.0f);
  for (int f = 0; f < kWarmFrames; ++f) world.Tick(kDt);
  auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    // A few shots a frame keep the cross-fades going, as in a fight.
    if (clips && f % 10 == 0)
      for (engine::Transform* t : world.roots())
        if (auto* a = t->gameObject().GetComponent<engine::Animator>()) a->SetTrigger("Shoot");
    world.Tick(kDt);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kFrames;
}

void BM_ClipSampling(benchmark::State& state) {
  marchline::RegisterAllComponents();
  double with = 0, without = 0;
  int runs = 0;
  for (auto _ : state) {
    double a = TickMs(true), b = TickMs(false);
    if (a < 0 || b < 0) return state.SkipWithError("the soldier scene does not load");
    with += a;
    without += b;
    ++runs;
  }
  with /= runs;
  without /= runs;
  state.counters["sampling_us_per_object"] = (with - without) * 1000.0 / kSoldiers;
  state.counters["bare_tick_us_per_object"] = without * 1000.0 / kSoldiers;
  state.counters["objects"] = kSoldiers;
}

void Count(const engine::GameObject& go, int& friendly, int& enemy) {
  if (!go.activeInHierarchy()) return;
  if (auto* unit = go.GetComponent<UnitController>()) ++(unit->isEnemy ? enemy : friendly);
  const engine::Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) Count(t.GetChild(i).gameObject(), friendly, enemy);
}

bool Fighting(engine::World& world) {
  int friendly = 0, enemy = 0;
  for (engine::Transform* root : world.roots()) Count(root->gameObject(), friendly, enemy);
  return friendly >= 6 && enemy >= 6;
}

void BM_GameFightSampling(benchmark::State& state) {
  marchline::RegisterAllComponents();
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("marchline-sampling-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  marchline::SessionOptions so;
  so.scene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
  so.dataDir = dir.string();
  marchline::Session session(std::move(so));
  std::string error;
  if (!session.Start(error)) return state.SkipWithError(error.c_str());
  std::ostringstream pilotLog;
  session.Autoplay(pilotLog, kDt);
  engine::World& world = session.world();
  long long frame = 0;
  auto tick = [&] {
    return session.Frame(++frame, kDt, error) == marchline::Session::FrameResult::Ticked;
  };
  while (frame < 60 * 240 && !Fighting(world))
    if (!tick()) return state.SkipWithError(error.c_str());
  if (!Fighting(world)) return state.SkipWithError("no fight with both armies came");
  auto& animation = world.System<engine::AnimationSystem>();
  double tickMs = 0, samplingMs = 0, animated = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (!tick()) return state.SkipWithError(error.c_str());
    auto t1 = Clock::now();
    animation.AfterUpdate(0);  // a second sampling (clips move only drawn parts): its cost
    auto t2 = Clock::now();
    tickMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    samplingMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    animated += static_cast<double>(animation.size());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["animated_objects"] = animated / frames;
  state.counters["sampling_us_per_object"] = samplingMs * 1000.0 / animated;
  state.counters["tick_us_per_object_without_sampling"] = (tickMs - samplingMs) * 1000.0 / animated;
  state.counters["sampling_over_tick_without"] = samplingMs / (tickMs - samplingMs);
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ClipSampling)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GameFightSampling)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_MAIN();
