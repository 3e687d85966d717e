// The army's per-frame steps, headless.
// - BM_FrontLineAndCannons: the front line (ArmyLineRender, order 100) and two cannons (order
//   110) over N registered friendly positions; cost per frame and per position.
// - BM_ArmyBattle: two zones, each with 4 spawners and 2 cannons, 300 walking units per side on
//   the navigation mesh with sensors, guns and bullets, 10 minutes of game time. Frame cost
//   median and 99th percentile, and the live routines and objects at each minute (they must
//   stay bounded: late over early near 1).
//   build/bench_army_battle --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ArmyKit.h"
#include "army/ArmyLineRender.h"
#include "army/Pooshka.h"
#include "army/Projectile.h"
#include "army/UnitController.h"
#include "army/UnitSpawner.h"
#include "combat/Checker.h"
#include "economy/SpawnerBonuses.h"
#include "flow/BulletController.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/ShootController.h"
#include "movement/AgentMovement.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr float kDt = 1.0f / 60;
using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

struct ArmyScene {
  engine::World world;
  GameManager* gm = nullptr;
  std::vector<Level*> zones;
  bench::ArmyKit kit{world};

  ArmyScene() {
    engine::PlayerPrefs::Reset();
    engine::Random::InitState(3);
    Target::friendlyPoses_.clear();
    gm = &world.CreateGameObject("Managers").AddComponent<GameManager>();
    gm->friendlyMat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"));
    gm->enemyMat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"));
    gm->maxTime = 1e9f;
    gm->coolDown = 1e9f;
    world.CreateGameObject("Line").AddComponent<ArmyLineRender>();
  }

  Level& Zone(float z) {
    Level& level = kit.Zone(z);
    zones.push_back(&level);
    return level;
  }

  Pooshka& Cannon(Level& zone, engine::Vector3 at) { return kit.Cannon(zone, at); }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }
};

void BM_FrontLineAndCannons(benchmark::State& state) {
  const int positions = static_cast<int>(state.range(0));
  ArmyScene scene;
  Level& base = scene.Zone(0);
  scene.Zone(40);
  scene.Zone(80);
  scene.gm->levels = {&base, scene.zones[1], scene.zones[2]};
  for (int i = 0; i < positions; ++i) {
    auto& go = scene.world.CreateGameObject("Friend");
    go.transform().SetPosition(
        {static_cast<float>(i % 40) * 0.5f, 0, static_cast<float>(i / 40) * 0.5f});
    go.AddComponent<Target>();
  }
  scene.Cannon(base, {-6, 0, 0});
  scene.Cannon(base, {6, 0, 0});
  scene.Run(60);
  double us = 0;
  int frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.Run(1);
    us += Micros(t0);
    ++frames;
  }
  state.counters["us_per_frame"] = us / frames;
  state.counters["ns_per_position"] = 1000.0 * us / frames / std::max(1, positions);
}

/// Two zones facing each other, 4 spawners and 2 cannons each, 300 units per side.
struct Battle : ArmyScene {
  UnitController* soldier = nullptr;

  explicit Battle(int perSide) {
    auto& ground = world.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 60});
    ground.AddComponent<engine::BoxCollider>().size = {40, 1, 200};
    auto& surface = world.CreateGameObject("Nav").AddComponent<engine::NavMeshSurface>();
    gm->surface = &surface;
    soldier = &kit.Soldier();
    Level& base = Zone(0);
    Level& front = Zone(60);
    Level& spare = Zone(120);
    spare.gameObject().SetActive(false);
    gm->levels = {&base, &front, &spare};
    gm->maxTime = 10;
    gm->coolDown = 10;
    for (Level* zone : {&base, &front}) {
      float z = zone->transform().position().z;
      for (int i = 0; i < 4; ++i)
        kit.Spawner(*zone, i, {-9.0f + 6.0f * static_cast<float>(i), 0, z}, *soldier);
      Cannon(*zone, {-12, 0, z});
      Cannon(*zone, {12, 0, z});
    }
    // The standing armies: perSide units a side in ranks 1.5 units apart in front of their
    // zones, 20 ranks deep, so a sensor holds some dozens of bodies in the clash.
    for (int i = 0; i < perSide; ++i) {
      float x = -14.0f + 1.5f * static_cast<float>(i % 20);
      float row = 1.5f * static_cast<float>(i / 20);
      Place(false, {x, 0, 5 + row});
      Place(true, {x, 0, 55 - row});
    }
  }

  void Place(bool enemy, engine::Vector3 at) {
    auto& go = world.Instantiate(soldier->gameObject(), at, engine::Quaternion::identity());
    go.GetComponent<UnitController>()->Init(enemy, nullptr);
  }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_ArmyBattle(benchmark::State& state) {
  for (auto _ : state) {
    Battle battle(300);
    const int total = static_cast<int>(state.range(0)) * 60;
    const int sample = std::min(total, 60 * 60);  // live counts once a minute (or at the end)
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(total));
    std::vector<double> routines, objects;
    for (int i = 1; i <= total; ++i) {
      auto t0 = Clock::now();
      battle.world.Tick(kDt);
      frames.push_back(Micros(t0));
      if (i % sample == 0) {
        routines.push_back(static_cast<double>(battle.world.scheduler().routineCount()));
        objects.push_back(static_cast<double>(battle.world.objectCount()));
      }
    }
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["p99_over_median"] = Percentile(frames, 0.99) / Percentile(frames, 0.5);
    if (total > 2 * sample) {
      // After the opening clash: the waves of the ticks against each other and the cannons.
      std::vector<double> later(frames.begin() + sample, frames.end());
      state.counters["later_median_us"] = Percentile(later, 0.5);
      state.counters["later_p99_us"] = Percentile(later, 0.99);
    }
    state.counters["routines_min1"] = routines.front();
    state.counters["routines_max"] = *std::max_element(routines.begin(), routines.end());
    state.counters["objects_min1"] = objects.front();
    state.counters["objects_max"] = *std::max_element(objects.begin(), objects.end());
    state.counters["objects_last_over_first"] = objects.back() / objects.front();
    state.counters["routines_last_over_first"] = routines.back() / routines.front();
  }
}

}  // namespace

BENCHMARK(BM_FrontLineAndCannons)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);
// Argument: seconds of game time (the opening clash alone, and ten minutes).
BENCHMARK(BM_ArmyBattle)->Arg(20)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
