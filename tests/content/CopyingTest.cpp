// Instantiate copies each component with its class's copy constructor. These scenarios play the
// game's own scene for a while, copy every game component in it (templates included) and check
// that the copy has every reflected field of the original, and that the fields declared
// RuntimeOnly start as in a new component.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/RuntimeOnly.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/FieldWriter.h"
#include "platform/serialization/ReflectedClasses.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/WorldTest.h"

namespace {

/// A class of the game rather than of the engine layer (whose classes live in namespace engine).
bool IsGameClass(const engine::ComponentType& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.cppType->name(), nullptr, nullptr, &status), std::free);
  return status == 0 && std::string_view(name.get()).rfind("engine::", 0) != 0;
}

void VisitTree(engine::Transform& t, const std::function<void(engine::Component&)>& visit) {
  for (const auto& c : t.gameObject().components()) visit(*c);
  for (engine::Transform* child : t.children()) VisitTree(*child, visit);
}

/// "Type.field: what differs" for every reflected field of `original` that its copy gets wrong.
/// `built` counts the runtime-only fields in which the original differs from a new component.
std::vector<std::string> CopyFaults(engine::Component& original, int& built) {
  const engine::ComponentType& type = original.type();
  const engine::ReflectedClass* cls = engine::ReflectedClasses::Find(type);
  if (!cls || !type.copy || !type.create) return {};
  std::unique_ptr<engine::Component> copy = type.copy(original);
  std::unique_ptr<engine::Component> fresh = type.create();
  std::vector<std::string> faults;
  for (const engine::FieldDesc& f : cls->record.fields) {
    auto value = [&](engine::Component& c) {
      return engine::FieldWriter::Write(*f.type, f.at(cls->self(c)));
    };
    const auto want = f.runtimeOnly ? value(*fresh) : value(original);
    const auto got = value(*copy);
    if (f.runtimeOnly && value(original) != want) ++built;
    if (got != want)
      faults.push_back(type.name + "." + f.name + ": copy " + got.dump() + ", expected " +
                       want.dump() + (f.runtimeOnly ? " (runtime-only: as new)" : ""));
  }
  return faults;
}

class Copying : public support::WorldTest<60> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::PlayerPrefs::Reset();
  }
  void TearDown() override { engine::PlayerPrefs::Reset(); }

  /// Loads the game's scene and plays `seconds` with no input, so that components have started,
  /// units have spawned and fought, and runtime state is not what a new component has.
  void PlayGame(float seconds) {
    engine::LoadResult r =
        engine::SceneLoader::LoadFile(world, MARCHLINE_SOURCE_DIR "/assets/scenes/game.json");
    ASSERT_TRUE(r.ok()) << r.error;
    Seconds(seconds);
  }

  /// Calls `visit` on every game component of the scene and its templates.
  void ForEachGameComponent(const std::function<void(engine::Component&)>& visit) {
    auto onGame = [&](engine::Component& c) {
      if (IsGameClass(c.type())) visit(c);
    };
    for (engine::Transform* root : world.roots()) VisitTree(*root, onGame);
    for (engine::Transform* root : world.templateRoots()) VisitTree(*root, onGame);
  }
};

TEST_F(Copying, EveryReflectedFieldOfEveryGameComponentComesOverAndRuntimeStateStartsAfresh) {
  PlayGame(20);
  std::vector<std::string> faults;
  std::set<std::string> checked;
  int built = 0;
  ForEachGameComponent([&](engine::Component& c) {
    checked.insert(c.type().name);
    for (std::string& f : CopyFaults(c, built)) faults.push_back(std::move(f));
  });
  EXPECT_GT(built, 0) << "the scene built too little runtime state to show a copy taking it";
  // The classes whose copies once listed their fields by hand (Target through its subclasses)
  // are all in the scene.
  for (const char* name : {"Pooshka", "UnitSpawner", "DiggerGold", "SpawnerUpgradeUI", "BonusUI",
                           "OutlineSystem", "UnitController", "Tower", "PlayerController"})
    EXPECT_TRUE(checked.count(name)) << name << " is not in the scene any more";
  std::set<std::string> distinct(faults.begin(), faults.end());
  for (const std::string& f : distinct) ADD_FAILURE() << f;
}

// The rule the game's classes rely on, on a small class of its own.
struct Probe : engine::Behaviour {
  int setting = 1;
  engine::RuntimeOnly<int> seen;
  engine::RuntimeOnly<std::vector<int>> found;
  engine::RuntimeOnly<engine::Event<int>> changed;
};

TEST(RuntimeOnly, ACopyTakesTheSettingsAndStartsTheRunningStateAfresh) {
  engine::World world;
  Probe& a = world.CreateGameObject("Probe").AddComponent<Probe>();
  a.setting = 7;
  a.seen = 3;
  a.found.push_back(4);
  int calls = 0;
  a.changed.AddListener(&a, "Count", [&](int) { ++calls; });
  Probe b(a);
  EXPECT_EQ(b.setting, 7);
  EXPECT_EQ(static_cast<int>(b.seen), 0);
  EXPECT_TRUE(b.found.empty());
  b.changed.Invoke(1);
  EXPECT_EQ(calls, 0) << "the original's listener came over to the copy";
  a.changed.Invoke(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(static_cast<int>(a.seen), 3);
  EXPECT_EQ(a.found.size(), 1u);
}

}  // namespace
