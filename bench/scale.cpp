// The game's cost as its work grows, on StressScene (N units a side, see StressScene.h).
//   build/bench_scale                 every part below, in this order
//   build/bench_scale memory [N] [frames]   peak and steady resident memory (default 4000, 3000)
//   build/bench_scale overhead [N...]       full tick against the raw tick, and the growth fit
//   build/bench_scale sensing               one sensor over up to 500 bodies
//   build/bench_scale tick N frames [T]     the full tick alone (on T threads), for a profiler
//   build/bench_scale soak [N] [minutes]    a constant population, resident memory (500, 10)
//   build/bench_scale avoidance [N]         the tick and the crowd by avoidance quality (1000)
//   build/bench_scale threads [N]           the tick on 1, 2, 4, 8 worker threads (4000)
//   build/bench_scale crowd [N]             the crowd's update alone on 1, 2, 4, 8 threads (4000)
//   build/bench_scale triggers [N...]       the trigger sensing over a plain sweep (1000 4000)
//   build/bench_scale pool                  the worker pool's hand-offs on small passes
// Figures are ratios of times taken in this run, the two sides interleaved frame by frame.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "StressScene.h"
#include "combat/Checker.h"
#include "combat/Target.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FramePhases.h"
#include "platform/core/Workers.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;  // the physics step

double Ms(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Resident memory now and at its peak, MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1 << 20);
}
double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

/// Slope of log(y) over log(x): the k of y ~ x^k.
double FitExponent(const std::vector<double>& x, const std::vector<double>& y) {
  double n = static_cast<double>(x.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double lx = std::log(x[i]), ly = std::log(y[i]);
    sx += lx, sy += ly, sxx += lx * lx, sxy += lx * ly;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// ---------------------------------------------------------------- overhead and growth

/// Only the libraries' work for the same frame: the crowd's update of the same agents and
/// Bullet's collision detection of the same world, as many physics steps as the tick ran.
struct RawTick {
  double accumulator = 0;
  void Run(engine::World& world, float dt) {
    auto& physics = world.System<engine::PhysicsSystem>();
    accumulator += dt;
    while (accumulator >= kStep) {
      accumulator -= kStep;
      physics.DetectLibraryOnly();
    }
    world.System<engine::NavigationSystem>().StepCrowdOnly(dt);
  }
};

struct SizeResult {
  int perSide = 0;
  double units = 0, tickMs = 0, rawMs = 0, crowdMs = 0;
};

/// The full tick, the raw tick and the crowd's own update alone, interleaved frame by frame
/// (which runs first turns about, so cache warmth favours none). All on one thread: the
/// library's crowd update knows no other.
SizeResult MeasureSize(int perSide, int warmup, int frames,
                       engine::ObstacleAvoidanceType avoidance =
                           engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance) {
  engine::Workers::SetThreads(1);
  bench::StressScene scene(perSide);
  scene.SetAvoidance(avoidance);
  engine::World& world = scene.world;
  auto& nav = world.System<engine::NavigationSystem>();
  for (int i = 0; i < warmup; ++i) world.Tick(bench::StressScene::kDt);
  RawTick raw;
  SizeResult r;
  r.perSide = perSide;
  auto timed = [](double& sum, auto&& fn) {
    auto t0 = Clock::now();
    fn();
    sum += Ms(t0);
  };
  for (int i = 0; i < frames; ++i) {
    auto ours = [&] { timed(r.tickMs, [&] { world.Tick(bench::StressScene::kDt); }); };
    auto lib = [&] { timed(r.rawMs, [&] { raw.Run(world, bench::StressScene::kDt); }); };
    auto crowd = [&] { timed(r.crowdMs, [&] { nav.StepCrowdOnly(bench::StressScene::kDt); }); };
    if (i % 2)
      ours(), lib(), crowd();
    else
      crowd(), lib(), ours();
    r.units += static_cast<double>(nav.agentCount());
  }
  r.units /= frames;
  r.tickMs /= frames;
  r.rawMs /= frames;
  r.crowdMs /= frames;
  return r;
}

void Overhead(const std::vector<int>& sizes) {
  std::printf(
      "\n== overhead: full tick over raw tick (crowd update + Bullet collision detection) and over"
      " the crowd's update alone\n");
  std::printf("%8s %8s %10s %10s %10s %8s %10s %12s\n", "perSide", "units", "tick_ms", "raw_ms",
              "crowd_ms", "ratio", "/crowd", "tick_us/unit");
  std::vector<double> n, tick, rawCost;
  for (int size : sizes) {
    SizeResult r = MeasureSize(size, 60, size >= 2000 ? 60 : 120);
    std::printf("%8d %8.0f %10.3f %10.3f %10.3f %8.3f %10.3f %12.3f\n", r.perSide, r.units,
                r.tickMs, r.rawMs, r.crowdMs, r.tickMs / r.rawMs, r.tickMs / r.crowdMs,
                1000 * r.tickMs / r.units);
    std::fflush(stdout);
    n.push_back(r.units);
    tick.push_back(r.tickMs);
    rawCost.push_back(r.rawMs);
  }
  if (n.size() < 2) return;
  double kTick = FitExponent(n, tick), kRaw = FitExponent(n, rawCost);
  std::printf("growth: tick ~ N^%.3f, raw ~ N^%.3f, difference %.3f\n", kTick, kRaw, kTick - kRaw);
}

/// The tick and the crowd alone at each avoidance quality.
void Avoidance(int perSide) {
  std::printf("\n== avoidance: %d a side, the tick and the crowd alone by quality\n", perSide);
  std::printf("%10s %10s %10s %10s\n", "quality", "tick_ms", "crowd_ms", "/crowd");
  const char* names[] = {"none", "low", "medium", "good", "high"};
  for (int level = 0; level < 5; ++level) {
    SizeResult r = MeasureSize(perSide, 60, 60, static_cast<engine::ObstacleAvoidanceType>(level));
    std::printf("%10s %10.3f %10.3f %10.3f\n", names[level], r.tickMs, r.crowdMs,
                r.tickMs / r.crowdMs);
    std::fflush(stdout);
  }
}

/// The full tick on 1, 2, 4 and 8 worker threads, each on a scene of its own; then where the
/// main thread's time went in those frames, by phase (FramePhases).
void Threads(int perSide) {
  using engine::FramePhases::Phase;
  std::printf("\n== threads: %d a side, the full tick by worker threads\n", perSide);
  std::printf("%8s %10s %10s\n", "threads", "tick_ms", "speedup");
  double one = 0;
  const int counts[] = {1, 2, 4, 8};
  std::vector<engine::FramePhases::Totals> phases;
  std::vector<double> handoffs, alone, wakes, wakeUs;
  for (int threads : counts) {
    engine::Workers::SetThreads(threads);
    bench::StressScene scene(perSide);
    for (int i = 0; i < 60; ++i) scene.world.Tick(bench::StressScene::kDt);
    const int frames = 60;
    engine::FramePhases::Start();
    const engine::Workers::Tally calls = engine::Workers::Counted();
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) scene.world.Tick(bench::StressScene::kDt);
    double ms = Ms(t0) / frames;
    phases.push_back(engine::FramePhases::Stop());
    const engine::Workers::Tally after = engine::Workers::Counted();
    handoffs.push_back(static_cast<double>(after.handoffs - calls.handoffs) / frames);
    alone.push_back(static_cast<double>(after.alone - calls.alone) / frames);
    wakes.push_back(static_cast<double>(after.wakes - calls.wakes) / frames);
    wakeUs.push_back((after.wakeUs - calls.wakeUs) / frames);
    for (double& p : phases.back()) p /= frames;
    if (threads == 1) one = ms;
    std::printf("%8d %10.3f %10.2f\n", threads, ms, one / ms);
    std::fflush(stdout);
  }
  std::printf(
      "\n== phases: the main thread's time a frame by phase, ms (waits for workers included)\n");
  const Phase order[] = {Phase::Crowd,    Phase::PhysicsSync,    Phase::TriggerSensing,
                         Phase::Contacts, Phase::GameComponents, Phase::Other};
  std::printf("%8s", "threads");
  for (Phase p : order) std::printf(" %10s", engine::FramePhases::Name(p));
  std::printf(" %10s\n", "total");
  for (size_t row = 0; row < phases.size(); ++row) {
    std::printf("%8d", counts[row]);
    double total = 0;
    for (Phase p : order) {
      double ms = phases[row][static_cast<int>(p)];
      total += ms;
      std::printf(" %10.3f", ms);
    }
    std::printf(" %10.3f\n", total);
  }
  std::printf("%8s", "speedup");  // one thread over 8
  for (Phase p : order) {
    int i = static_cast<int>(p);
    std::printf(" %10.2f", phases.front()[i] / std::max(1e-9, phases.back()[i]));
  }
  std::printf("\n");
  std::printf(
      "\n== pool calls a frame: handed to the workers, run on the main thread alone, hand-offs "
      "that woke helpers, the main thread's time in those wake-ups (us a frame)\n");
  std::printf("%8s %10s %10s %10s %10s\n", "threads", "handoffs", "alone", "woke", "wake_us");
  for (size_t row = 0; row < handoffs.size(); ++row)
    std::printf("%8d %10.1f %10.1f %10.1f %10.1f\n", counts[row], handoffs[row], alone[row],
                wakes[row], wakeUs[row]);
}

/// The move step's crowd update (CrowdStepper) alone on 1, 2, 4 and 8 worker threads against
/// the library's dtCrowd::update of the same agents (one thread), interleaved, each thread
/// count on a scene of its own; the tick runs between, so the armies meet and fight.
void Crowd(int perSide) {
  std::printf("\n== crowd: %d a side, the crowd's update alone by worker threads\n", perSide);
  std::printf("%8s %10s %10s %10s %10s\n", "threads", "ours_ms", "library_ms", "/library",
              "speedup");
  double one = 0;
  for (int threads : {1, 2, 4, 8}) {
    engine::Workers::SetThreads(threads);
    bench::StressScene scene(perSide);
    auto& nav = scene.world.System<engine::NavigationSystem>();
    for (int i = 0; i < 60; ++i) scene.world.Tick(bench::StressScene::kDt);
    double ours = 0, library = 0;
    const int frames = 40;
    for (int i = 0; i < frames; ++i) {
      scene.world.Tick(bench::StressScene::kDt);
      auto a = [&] {
        auto t0 = Clock::now();
        nav.StepCrowd(bench::StressScene::kDt);
        ours += Ms(t0);
      };
      auto b = [&] {
        auto t0 = Clock::now();
        nav.StepCrowdOnly(bench::StressScene::kDt);
        library += Ms(t0);
      };
      if (i % 2)
        a(), b();
      else
        b(), a();
    }
    ours /= frames, library /= frames;
    if (threads == 1) one = ours;
    std::printf("%8d %10.3f %10.3f %10.3f %10.2f\n", threads, ours, library, ours / library,
                one / ours);
    std::fflush(stdout);
  }
}

// ---------------------------------------------------------------- the worker pool

/// The pool on a frame's worth of small parallel phases, as the tick has them: 12 passes over
/// `count` items of ~0.1 us each with serial gaps of `gapUs` between them, and the same passes
/// on one thread; with gap_us "fused" the 12 passes are one ForPasses call (barriers between
/// them, one hand-off). `handoff_us` is what a pass costs on 8 threads beyond its share of the
/// one-thread work (the wake-ups, the waits for the last chunk, the barriers): a pass whose
/// one-thread time is below about 8/7 of it is faster left on one thread. Medians of 201
/// frames of each.
void Pool() {
  std::printf("\n== pool: passes over small items, 8 threads against one\n");
  std::printf("%8s %8s %8s %10s %10s %10s %12s\n", "items", "passes", "gap_us", "one_ms",
              "eight_ms", "speedup", "handoff_us");
  const int before = engine::Workers::Threads();
  constexpr int kPasses = 12;
  for (size_t count : {32, 128, 512, 2048, 8192})
    for (int gapUs : {0, 50, 2000, -1}) {  // -1: fused
      std::vector<float> items(count, 1.0f);
      const engine::Workers::SlotFn step = [&](size_t i, int) {
        float v = items[i];
        for (int k = 0; k < 24; ++k) v = std::sqrt(v + 1.0f);
        items[i] = v;
      };
      const std::vector<engine::Workers::SlotFn> passes(kPasses, step);
      auto frame = [&](int threads) {
        engine::Workers::SetThreads(threads);
        auto t0 = Clock::now();
        if (gapUs < 0) {
          engine::Workers::ForPasses(count, passes, 32);
          return Ms(t0);
        }
        for (int p = 0; p < kPasses; ++p) {
          engine::Workers::ForSlots(count, step, 32);
          auto gap = Clock::now() + std::chrono::microseconds(gapUs);
          while (Clock::now() < gap) {
          }
        }
        return Ms(t0);
      };
      frame(8);  // the pool made, untimed
      // Medians: a frame that lost its core to another process says nothing about the pool.
      std::vector<double> ones, eights;
      for (int f = 0; f < 201; ++f) {
        ones.push_back(frame(1));
        eights.push_back(frame(8));
      }
      const double one = Median(ones), eight = Median(eights);
      const double gaps = kPasses * std::max(0, gapUs) / 1000.0;
      const double handoff = 1000 * (eight - gaps - (one - gaps) / 8) / kPasses;
      const std::string gap = gapUs < 0 ? "fused" : std::to_string(gapUs);
      std::printf("%8zu %8d %8s %10.3f %10.3f %10.2f %12.2f\n", count, kPasses, gap.c_str(), one,
                  eight, one / eight, handoff);
      std::fflush(stdout);
    }
  engine::Workers::SetThreads(before);
}

// ---------------------------------------------------------------- trigger sensing

/// The step's trigger sensing (binning, filters, shape tests) against the least work that finds
/// the same pairs (the boxes swept once along the field, the same filters and shape tests), both on
/// one thread, and the sensing on 8 threads; on the world as each frame's tick left it.
void Triggers(const std::vector<int>& sizes) {
  std::printf("\n== triggers: the trigger sensing over a plain sweep with the same tests\n");
  std::printf("%8s %10s %10s %10s %10s %8s %10s %6s\n", "perSide", "pairs", "sense_ms", "sweep_ms",
              "sense8_ms", "/sweep", "8 /sweep", "same");
  const int before = engine::Workers::Threads();
  for (int size : sizes) {
    bench::StressScene scene(size);
    auto& physics = scene.world.System<engine::PhysicsSystem>();
    for (int i = 0; i < 60; ++i) scene.world.Tick(bench::StressScene::kDt);
    double sense = 0, sweep = 0, sense8 = 0, pairs = 0;
    bool same = true;
    const int frames = 30;
    for (int f = 0; f < frames; ++f) {
      scene.world.Tick(bench::StressScene::kDt);
      std::vector<uint64_t> a, b, c;
      auto t0 = Clock::now();
      engine::Workers::SetThreads(1);
      a = physics.FindTriggerPairsOnly(false);
      sense += Ms(t0);
      t0 = Clock::now();
      b = physics.FindTriggerPairsOnly(true);
      sweep += Ms(t0);
      engine::Workers::SetThreads(8);
      c = physics.FindTriggerPairsOnly(false);  // the pool made once, untimed
      t0 = Clock::now();
      c = physics.FindTriggerPairsOnly(false);
      sense8 += Ms(t0);
      engine::Workers::SetThreads(before);
      for (auto* v : {&a, &b, &c}) std::sort(v->begin(), v->end());  // untimed
      same = same && a == b && a == c;
      pairs += static_cast<double>(a.size());
    }
    std::printf("%8d %10.0f %10.3f %10.3f %10.3f %8.3f %10.3f %6s\n", size, pairs / frames,
                sense / frames, sweep / frames, sense8 / frames, sense / sweep, sense8 / sweep,
                same ? "yes" : "NO");
    std::fflush(stdout);
  }
}

// ---------------------------------------------------------------- sensing

/// Counts its trigger's begins and ends: the engine's dispatch with no game code behind it.
struct CountingSensor : engine::Behaviour {
  long long events = 0;
  void OnTriggerEnter(engine::Collider&) override { ++events; }
  void OnTriggerExit(engine::Collider&) override { ++events; }
};

/// One sensor with `bodies` hostile combatants inside; every frame a tenth of them step out or
/// back in, so begins and ends come with the steady overlaps. With `game` the sensor is the
/// game's Checker feeding its owner's target list, else a CountingSensor.
void SensingRun(int bodies, bool game, double& nsPerPair, double& pairs, size_t& held) {
  engine::World world;
  auto& owner = world.CreateGameObject("Owner");
  auto& main = owner.AddComponent<Target>();
  auto& sensor = world.CreateGameObject("Sensor", &owner.transform());
  auto& sphere = sensor.AddComponent<engine::SphereCollider>();
  // The bodies keep one density at every count (about 2 units apart), so each one's neighbours
  // stay the same and only the sensor's pairs grow.
  const float spread = 1.2f * std::sqrt(static_cast<float>(bodies));
  sphere.radius = spread + 3;
  sphere.isTrigger = true;
  if (game)
    sensor.AddComponent<Checker>().main = &main;
  else
    sensor.AddComponent<CountingSensor>();
  std::vector<engine::Transform*> body;
  std::vector<engine::Vector3> home;
  for (int i = 0; i < bodies; ++i) {
    float a = static_cast<float>(i) * 2.39996f, r = spread * std::sqrt((i + 0.5f) / bodies);
    auto& go = world.CreateGameObject("Foe");
    go.transform().SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    go.AddComponent<engine::CapsuleCollider>();
    go.AddComponent<Target>().isEnemy = true;
    body.push_back(&go.transform());
    home.push_back(go.transform().position());
  }
  auto& physics = world.System<engine::PhysicsSystem>();
  for (int i = 0; i < 10; ++i) world.Tick(kStep);
  double ms = 0, touching = 0;
  const int frames = 300;
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < bodies; ++i) {
      bool out = (f + i) % 20 < 2;  // a tenth stand outside at any time
      body[i]->SetPosition(out ? home[i] + engine::Vector3(3 * spread + 10, 0, 0) : home[i]);
    }
    auto t0 = Clock::now();
    world.Tick(kStep);  // exactly one physics step
    ms += Ms(t0);
    touching += static_cast<double>(physics.stats().touchingPairs);
  }
  pairs = touching / frames;
  nsPerPair = 1e6 * ms / frames / pairs;
  held = game ? main.targets.size() : sensor.GetComponent<CountingSensor>()->events;
}

void Sensing() {
  std::printf("\n== sensing: one sensor, its frame cost per overlapping pair (a tenth moving)\n");
  std::printf("%8s %10s %14s %10s %16s %10s\n", "bodies", "pairs", "ns/pair game", "targets",
              "ns/pair engine", "events");
  for (int bodies : {62, 125, 250, 500}) {
    double ns = 0, nsEngine = 0, pairs = 0;
    size_t held = 0, events = 0;
    SensingRun(bodies, true, ns, pairs, held);
    SensingRun(bodies, false, nsEngine, pairs, events);
    std::printf("%8d %10.1f %14.1f %10zu %16.1f %10zu\n", bodies, pairs, ns, held, nsEngine,
                events);
  }
}

// ---------------------------------------------------------------- memory

void Memory(int perSide, int frames) {
  std::printf("\n== memory: %d units a side, %d frames with units dying and spawning\n", perSide,
              frames);
  double before = ResidentMiB();
  bench::StressScene scene(perSide);
  std::printf("%8s %10s %10s %10s %10s\n", "frame", "rss_MiB", "objects", "routines", "agents");
  double early = 0, late = 0, high = 0;
  for (int f = 1; f <= frames; ++f) {
    scene.world.Tick(bench::StressScene::kDt);
    if (f % 250 == 0 || f == frames) {
      double rss = ResidentMiB();
      std::printf("%8d %10.1f %10zu %10zu %10zu\n", f, rss, scene.world.objectCount(),
                  scene.world.scheduler().routineCount(),
                  scene.world.System<engine::NavigationSystem>().agentCount());
      std::fflush(stdout);
      if (f <= frames / 3)
        early = rss;
      else
        high = std::max(high, rss);
      late = rss;
    }
  }
  std::printf(
      "before the scene %.1f MiB, peak resident %.1f MiB; after the first third: %.1f -> %.1f "
      "MiB (highest %.1f), late over early %.3f\n",
      before, PeakMiB(), early, late, high, early > 0 ? late / early : 0.0);
}

// ---------------------------------------------------------------- soak

/// A constant population: every placed unit that dies is replaced at once, for `minutes` of
/// game time. Resident memory after the first minute (the opening clash, caches filling) is
/// reported with its spread, highest over lowest.
void Soak(int perSide, int minutes) {
  std::printf("\n== soak: %d units a side kept (the dead replaced), %d minutes of game time\n",
              perSide, minutes);
  bench::StressScene scene(perSide);
  const int frames = minutes * 60 * 60, every = 30 * 60;
  std::printf("%8s %8s %10s %10s %10s %10s %10s\n", "frame", "minute", "rss_MiB", "objects",
              "routines", "agents", "replaced");
  double low = 1e30, high = 0;
  long replaced = 0;
  for (int f = 1; f <= frames; ++f) {
    replaced += scene.Refill();
    scene.world.Tick(bench::StressScene::kDt);
    if (f % every != 0) continue;
    double rss = ResidentMiB();
    std::printf("%8d %8.1f %10.1f %10zu %10zu %10zu %10ld\n", f, f / 3600.0, rss,
                scene.world.objectCount(), scene.world.scheduler().routineCount(),
                scene.world.System<engine::NavigationSystem>().agentCount(), replaced);
    std::fflush(stdout);
    if (f > 3600) low = std::min(low, rss), high = std::max(high, rss);
  }
  std::printf("after the first minute: resident %.1f .. %.1f MiB, highest over lowest %.4f\n", low,
              high, high / low);
}

}  // namespace

int main(int argc, char** argv) {
  std::string part = argc > 1 ? argv[1] : "all";
  std::vector<int> args;
  for (int i = 2; i < argc; ++i) args.push_back(std::atoi(argv[i]));
  if (part == "memory" || part == "all")
    Memory(args.size() > 0 ? args[0] : 4000, args.size() > 1 ? args[1] : 3000);
  if (part == "overhead" || part == "all")
    Overhead(args.empty() || part == "all" ? std::vector<int>{250, 500, 1000, 2000, 4000} : args);
  if (part == "sensing" || part == "all") Sensing();
  if (part == "avoidance") Avoidance(args.empty() ? 1000 : args[0]);
  if (part == "threads") Threads(args.empty() ? 4000 : args[0]);
  if (part == "crowd") Crowd(args.empty() ? 4000 : args[0]);
  if (part == "pool") Pool();
  if (part == "triggers") Triggers(args.empty() ? std::vector<int>{1000, 4000} : args);
  if (part == "soak") Soak(args.size() > 0 ? args[0] : 500, args.size() > 1 ? args[1] : 10);
  if (part == "tick" && args.size() >= 2) {
    if (args.size() > 2) engine::Workers::SetThreads(args[2]);
    bench::StressScene scene(args[0]);
    auto t0 = Clock::now();
    for (int i = 0; i < args[1]; ++i) scene.world.Tick(bench::StressScene::kDt);
    std::printf("%d a side: %.3f ms a frame\n", args[0], Ms(t0) / args[1]);
  }
  return 0;
}
