// A fight of N against N stationary combatants (towers with sensors, guns and homing bullets),
// headless. Counters: the cost of one simulated frame, per combatant, and how a long fight's
// frames compare with its first ones.
//   build/bench_fight --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "combat/Checker.h"
#include "flow/BulletController.h"
#include "flow/GameManager.h"
#include "flow/ShootController.h"
#include "flow/Tower.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kSensorLayer = 11;
using Clock = std::chrono::steady_clock;

struct Battle {
  engine::World world;
  engine::GameObject* bullet = nullptr;

  explicit Battle(int perSide) {
    auto& gm = world.CreateGameObject("Managers").AddComponent<GameManager>();
    gm.friendlyMat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"));
    gm.enemyMat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"));
    auto& tpl = world.CreateTemplate("Bullet");
    auto& body = tpl.AddComponent<engine::MeshRenderer>();
    tpl.AddComponent<BulletController>().render = &body;
    bullet = &tpl;
    // Sensors sit on their own layer, which ignores itself, as in the game's scenes.
    engine::Physics::IgnoreLayerCollision(kSensorLayer, kSensorLayer, true);
    // Two facing fronts, two ranks deep, growing in length: every combatant has the same
    // neighbourhood whatever N is, so the cost per combatant shows how the code scales.
    for (int i = 0; i < perSide; ++i) {
      float x = 2.0f * static_cast<float>(i / 2), z = 2.0f * static_cast<float>(i % 2);
      Fighter(false, {x, 0, -4 - z});
      Fighter(true, {x, 0, 4 + z});
    }
  }

  void Fighter(bool enemy, engine::Vector3 at) {
    auto& go = world.CreateGameObject(enemy ? "Foe" : "Friend");
    go.transform().SetPosition(at);
    auto& t = go.AddComponent<Tower>();
    t.isEnemy = enemy;
    t.maxHp = 1000000;  // a fight that lasts
    go.AddComponent<engine::BoxCollider>();
    auto& gun = go.AddComponent<ShootController>();
    gun.main = &t;
    gun.bulletPref = bullet->GetComponent<BulletController>();
    gun.coolDown = 0.5f;
    gun.speed = 15;
    auto& sensor = world.CreateGameObject("Sensor", &go.transform());
    sensor.SetLayer(kSensorLayer);
    auto& sphere = sensor.AddComponent<engine::SphereCollider>();
    sphere.radius = 10;
    sphere.isTrigger = true;
    sensor.AddComponent<Checker>().main = &t;
  }

  double TimeFrames(int n) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) world.Tick(kDt);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
  }
};

void BM_FightFrame(benchmark::State& state) {
  const int perSide = static_cast<int>(state.range(0));
  Battle battle(perSide);
  battle.TimeFrames(60);  // sensors fill, everyone engages
  double us = 0;
  int frames = 0;
  for (auto _ : state) {
    us += battle.TimeFrames(1);
    ++frames;
  }
  state.counters["us_per_frame"] = us / frames;
  state.counters["us_per_combatant"] = us / frames / (2.0 * perSide);
}

// Frames after ten minutes of fighting against the first ones, and the live counts.
void BM_LongFight(benchmark::State& state) {
  for (auto _ : state) {
    Battle battle(500);
    battle.TimeFrames(60);
    double early = battle.TimeFrames(300);
    battle.TimeFrames(600 * 60 - 660);
    double late = battle.TimeFrames(300);
    state.counters["late_over_early"] = late / early;
    state.counters["objects"] = static_cast<double>(battle.world.objectCount());
    state.counters["routines"] = static_cast<double>(battle.world.scheduler().routineCount());
  }
}

}  // namespace

BENCHMARK(BM_FightFrame)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongFight)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
