#include "app/ScenarioRunner.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "app/Autopilot.h"
#include "app/DataDir.h"
#include "app/Script.h"
#include "flow/GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/sdk/Ads.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsCommit.h"
#include "platform/ui/Clickable.h"

namespace marchline {

using namespace engine;

namespace {
// Runs start at a fixed moment (2026-03-01 12:00 UTC, offset 0) so stored dates repeat.
constexpr std::chrono::seconds kRunEpoch{1772366400};

void ApplyInput(World& world, const ScriptEvent& e) {
  InputFeed& in = world.input();
  switch (e.kind) {
    case ScriptEvent::Kind::PointerDown:
      in.PointerDown({e.x, e.y});
      break;
    case ScriptEvent::Kind::PointerMove:
      in.PointerMove({e.x, e.y});
      break;
    case ScriptEvent::Kind::PointerUp:
      e.hasPosition ? in.PointerUp({e.x, e.y}) : in.PointerUp();
      break;
    case ScriptEvent::Kind::Key:
      in.KeyDown(e.key);
      break;
    default:
      break;
  }
}
}  // namespace

void RegisterAllComponents() {
  RegisterEngineComponents();
  game::RegisterGameComponents();
}

void ScenarioRunner::Click(World& world, const std::string& path) {
  GameObject* go = ObjectPath::Resolve(path, nullptr, world.roots(), nullptr);
  if (!go) {
    Log::Warn("script: click on {}: no such object", path);
    return;
  }
  for (const auto& c : go->components()) {
    if (auto* clickable = dynamic_cast<Clickable*>(c.get())) {
      if (!clickable->Press())
        Log::Info("script: click on {} ignored (not active or not interactable)", path);
      return;
    }
  }
  Log::Warn("script: click on {}: it has nothing to press", path);
}

void ScenarioRunner::Apply(World& world, const ScriptEvent& e) {
  if (e.kind == ScriptEvent::Kind::Click)
    Click(world, e.text);
  else
    ApplyInput(world, e);
}

bool ScenarioRunner::Dump(World& world, const std::string& path) {
  // An output that cannot be written is a bad argument (exit 2), not a game failure.
  if (StateDump::WriteFile(world, path)) return true;
  std::cerr << "marchline run: cannot write the dump " << path << "\n";
  return false;
}

int ScenarioRunner::Run() {
  Script script;
  if (!options_.script.empty()) {
    std::string error;
    auto loaded = Script::Load(options_.script, error);
    if (!loaded) {
      std::cerr << "marchline run: " << error << "\n";
      return kExitBadInput;
    }
    script = std::move(*loaded);
  }
  RegisterAllComponents();
  Random::InitState(options_.seed);
  Application::SetHeadless(true);
  auto clock =
      std::make_shared<FixedClock>(LocalClock::TimePoint(kRunEpoch), std::chrono::seconds(0));
  Application::SetClock(clock);
  Screen::SetSize(1080, 1920);
  if (options_.settingsInMemory)
    PlayerPrefs::Reset();
  else
    PlayerPrefs::Open(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir);

  World world;
  world.System<PlayerPrefsCommit>();
  if (!options_.ads.empty()) {
    if (auto error = engine::sdk::Ads::Of(world).SetMode(options_.ads)) {
      std::cerr << "marchline run: " << *error << "\n";
      return kExitBadInput;
    }
  }
  if (options_.beforeLoad) options_.beforeLoad(world);
  LoadResult loaded = SceneLoader::LoadFile(world, options_.scene);
  if (!loaded.ok()) {
    std::cerr << "marchline run: " << loaded.error << "\n";
    return kExitBadInput;
  }
  bool reloadFailed = false;
  world.SetSceneLoader([&, scene = options_.scene](World& w, int) {
    LoadResult r = SceneLoader::LoadFile(w, scene);
    if (!r.ok()) {
      Log::Error("scene reload failed: {}", r.error);
      reloadFailed = true;
    }
  });

  long long frames = options_.frames >= 0 ? options_.frames
                     : options_.autoplay  ? kAutoplayBudget
                                          : std::max(1LL, script.lastFrame());
  std::optional<Autopilot> pilot;
  if (options_.autoplay)
    pilot.emplace(options_.autoplayOut ? *options_.autoplayOut : std::cout, options_.dt,
                  options_.autoplayZones);
  auto next = script.events.begin();
  auto dumpsOf = [&](long long frame) {
    bool ok = true;
    for (const auto& e : script.events)
      if (e.kind == ScriptEvent::Kind::Dump && e.frame == frame) ok = Dump(world, e.text) && ok;
    return ok;
  };
  if (!dumpsOf(0)) return kExitBadInput;
  for (long long f = 1; f <= frames; ++f) {
    auto dt = static_cast<float>(options_.dt);
    if (pilot)
      for (const ScriptEvent& e : pilot->Decide(world, f)) Apply(world, e);
    for (; next != script.events.end() && next->frame <= f; ++next) Apply(world, *next);
    if (options_.beforeTick && !options_.beforeTick(world, f, dt)) {
      frames = f - 1;
      break;
    }
    try {
      world.Tick(dt);
    } catch (const std::exception& e) {
      std::cerr << "marchline run: the game failed at frame " << f << ": " << e.what() << "\n";
      return kExitGameFailed;
    }
    clock->Set(LocalClock::TimePoint(kRunEpoch) +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(
                   std::chrono::duration<double>(static_cast<double>(f) * options_.dt)));
    if (options_.afterFrame) options_.afterFrame(world, f);
    if (!dumpsOf(f)) return kExitBadInput;
    if (pilot && pilot->finished()) frames = f;
  }
  if (pilot) pilot->PrintSummary(frames);
  if (next != script.events.end()) Log::Warn("script: events after frame {} were not run", frames);
  if (!options_.dump.empty() && !Dump(world, options_.dump)) return kExitBadInput;
  return reloadFailed ? kExitGameFailed : kExitOk;
}

}  // namespace marchline
