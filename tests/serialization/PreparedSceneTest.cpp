// Scenes read ahead on a loader thread: taking one gives the very state a read of the file at
// that moment gives (objects, fields, references, layer names, wake order), the program's
// layer names stay untouched until it is taken, and anything changed since the read ahead
// (a file, the layer names) or a read that failed makes the load read
// the file afresh, with the same messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/serialization/PreparedScene.h"
#include "platform/serialization/Reflection.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "storage/TempDir.h"
#include "support/Probes.h"

namespace prepared_probe {
/// Notes the name of each object whose component wakes, in wake order.
class Waker : public engine::Behaviour {
 public:
  static inline std::vector<std::string> woken;
  static inline int made = 0;
  Waker() { ++made; }
  void Awake() override { woken.push_back(gameObject().name()); }
  static void Reflect(engine::Reflection<Waker>&) {}
};
/// A class registered only by the hook a read on the ticking thread runs before its objects.
class Late : public engine::Behaviour {
 public:
  static void Reflect(engine::Reflection<Late>&) {}
};
}  // namespace prepared_probe

using namespace engine;
using nlohmann::json;
using prepared_probe::Waker;

namespace {
// Layer names of its own and one named elsewhere ("Walls"), objects on named layers, a mask by
// name, a prefab and a material from the asset root, references across the tree, an inactive
// object.
const char* kScene = R"({
  "format": "marchline-scene/1",
  "layers": { "9": "Raiders" },
  "objects": [
    { "name": "Camp", "layer": "Raiders", "components": [
        { "type": "prepared_probe::Waker" },
        { "type": "probe::Kinds", "fields": {
          "count": 3, "mask": ["Raiders"], "prefab": "prefab:Unit", "tint": "material:Blue",
          "object": "/Gate", "places": ["./Tent", "/Gate"] } } ],
      "children": [ { "name": "Tent", "components": [ { "type": "prepared_probe::Waker" } ] } ] },
    { "name": "Gate", "active": false, "components": [ { "type": "prepared_probe::Waker" } ] },
    { "name": "Well", "layer": "Walls", "components": [ { "type": "prepared_probe::Waker" } ] }
  ]
})";

const char* kPrefab = R"({
  "format": "marchline-prefab/1",
  "object": { "name": "Unit", "components": [ { "type": "probe::Kinds", "fields": {
    "object": "/", "tint": "material:Blue" } } ] }
})";

const char* kAssets =
    R"({ "materials": { "Blue": { "shader": "Standard", "color": [0, 0, 1, 1] } } })";

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

class PreparedSceneTest : public ::testing::Test {
 public:
  void SetUp() override {
    probe::RegisterProbes();
    RegisterReflected<Waker>();
    Layers::Reset();
    Layers::Set(10, "Walls");  // named by an earlier load
    Waker::woken.clear();
    Write(scene, kScene);
    Write(dir.path() + "/prefabs/Unit.json", kPrefab);
    Write(dir.path() + "/assets.json", kAssets);
  }
  void TearDown() override { Layers::Reset(); }

  /// What a world holds of the scene: its objects' dump and what the dump shows by name only.
  static json Facts(World& world) {
    json facts = StateDump::Make(world)["objects"];
    if (GameObject* camp = world.Find("Camp")) {
      const auto* k = camp->GetComponent<probe::Kinds>();
      facts.push_back({k->tint.color.b, k->prefab ? k->prefab->name() : "", k->mask.value});
    }
    return facts;
  }
  /// The facts and wake order of a plain read of the file now, in a world of its own; the
  /// program's layer names are left as they were.
  std::pair<json, std::vector<std::string>> FreshRead() {
    std::vector<std::string> woken = std::exchange(Waker::woken, {});
    std::vector<std::string> layers;
    for (int i = 0; i < Layers::kCount; ++i) layers.push_back(Layers::LayerToName(i));
    std::pair<json, std::vector<std::string>> out;
    {
      World fresh;
      LoadResult r = SceneLoader::LoadFile(fresh, scene, StopFaults::Refused);
      EXPECT_TRUE(r.ok()) << r.error;
      out = {Facts(fresh), Waker::woken};
    }
    Waker::woken = std::move(woken);
    for (int i = 0; i < Layers::kCount; ++i) Layers::Set(i, layers[static_cast<size_t>(i)]);
    return out;
  }

  TempDir dir;
  std::string scene = dir.path() + "/scenes/camp.json";
};
}  // namespace

TEST_F(PreparedSceneTest, TakingItGivesWhatAReadOfTheFileGives) {
  World world;
  PreparedScene prepared(scene, StopFaults::Refused);
  // The live world keeps making and copying objects while the scene is read ahead.
  GameObject& original = world.CreateTemplate("Spark");
  original.AddComponent<probe::Kinds>().object = &original;
  for (int i = 0; i < 200; ++i) world.Destroy(world.Instantiate(original));
  world.Tick(0.02f);
  EXPECT_EQ(Layers::NameToLayer("Raiders"), -1) << "the read ahead named the program's layers";

  LoadResult r = SceneLoader::LoadFile(world, scene, StopFaults::Refused, &prepared);
  ASSERT_TRUE(r.ok()) << r.error;
  world.Tick(0.02f);
  EXPECT_EQ(Layers::NameToLayer("Raiders"), 9);
  auto [facts, woken] = FreshRead();
  EXPECT_EQ(Facts(world), facts);
  EXPECT_EQ(Waker::woken, woken);
  EXPECT_EQ(Waker::woken, (std::vector<std::string>{"Camp", "Tent", "Well"}));
  const auto* camp = world.Find("Camp")->GetComponent<probe::Kinds>();
  ASSERT_TRUE(camp->prefab);
  EXPECT_EQ(camp->prefab->GetComponent<probe::Kinds>()->object.get(), camp->prefab.get());
  EXPECT_EQ(camp->mask.value, 1 << 9);
  EXPECT_EQ(world.Find("Camp")->layer(), 9);
}

TEST_F(PreparedSceneTest, ReadOnTheTickingThreadItRunsItsHookBeforeAnyObject) {
  // The scene needs a class that only its hook registers: the hook runs before any object.
  std::string text = kScene;
  text.replace(text.find(R"({ "type": "prepared_probe::Waker" } ] } ] })"), 0,
               R"({ "type": "prepared_probe::Late" }, )");
  Write(scene, text);
  int hooks = 0, madeBefore = -1;
  std::thread::id hookThread;
  World world;
  Waker::made = 0;
  PreparedScene prepared(scene, StopFaults::Refused, [&] {
    ++hooks;
    madeBefore = Waker::made;
    hookThread = std::this_thread::get_id();
    RegisterReflected<prepared_probe::Late>();
  });
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(madeBefore, 0);
  EXPECT_EQ(Waker::made, 4) << "the read is over when it returns";
  EXPECT_EQ(hookThread, std::this_thread::get_id());
  EXPECT_EQ(Layers::NameToLayer("Raiders"), -1) << "the read named the program's layers";
  LoadResult r = SceneLoader::LoadFile(world, scene, StopFaults::Refused, &prepared);
  ASSERT_TRUE(r.ok()) << r.error;
  world.Tick(0.02f);
  auto [facts, woken] = FreshRead();
  EXPECT_EQ(Facts(world), facts);
  EXPECT_EQ(Waker::woken, woken);
  EXPECT_NE(world.Find("Tent")->GetComponent<prepared_probe::Late>(), nullptr);
}

TEST_F(PreparedSceneTest, AnythingChangedSinceIsReadAfresh) {
  struct Case {
    const char* what;
    std::function<void(PreparedSceneTest&)> change;
  };
  const std::vector<Case> cases = {
      {"the scene file",
       [](PreparedSceneTest& t) {
         std::string text = kScene;
         text.replace(text.find("\"count\": 3"), 10, "\"count\": 30");
         Write(t.scene, text);
       }},
      {"a prefab file",
       [](PreparedSceneTest& t) {
         std::string text = kPrefab;
         text.replace(text.find("\"Unit\""), 6, "\"Trooper\"");
         Write(t.dir.path() + "/prefabs/Unit.json", text);
       }},
      {"the assets",
       [](PreparedSceneTest& t) {
         Write(t.dir.path() + "/assets.json",
               R"({ "materials": { "Blue": { "shader": "Standard", "color": [0, 0, 0.5, 1] } } })");
       }},
      {"the layer names",
       [](PreparedSceneTest&) {
         Layers::Set(10, "");
         Layers::Set(11, "Walls");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    World world;
    PreparedScene prepared(scene, StopFaults::Refused);
    // Its read is over before the change: only the check at the take can tell.
    prepared.Wait();
    const json before = FreshRead().first;
    c.change(*this);
    const json after = FreshRead().first;
    ASSERT_NE(after, before) << "the change shows in a read of the file";
    LoadResult r = SceneLoader::LoadFile(world, scene, StopFaults::Refused, &prepared);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Facts(world), after);
  }
}

TEST_F(PreparedSceneTest, AReadThatFailsIsReportedAsAPlainLoadReportsIt) {
  const std::vector<std::string> bad = {
      R"({ "format": "marchline-scene/1", "objects": [ { "name": "A", "components": [
           { "type": "NoSuchType" } ] } ] })",
      R"({ "format": "marchline-scene/1", "objects": [ { "name": "A", "components": [
           { "type": "probe::Kinds", "fields": { "prefab": "prefab:Missing" } } ] } ] })",
      R"({ "format": "marchline-scene/1", "objects": [ )",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    Write(scene, text);
    World plain;
    LoadResult expected = SceneLoader::LoadFile(plain, scene, StopFaults::Refused);
    ASSERT_FALSE(expected.ok());
    World world;
    PreparedScene prepared(scene, StopFaults::Refused);
    LoadResult r = SceneLoader::LoadFile(world, scene, StopFaults::Refused, &prepared);
    EXPECT_EQ(r.error, expected.error);
    EXPECT_EQ(world.objectCount(), 0u);
  }
}

TEST_F(PreparedSceneTest, ItIsTakenOnceAndOnlyForItsOwnFileAndStops) {
  World world;
  PreparedScene prepared(scene, StopFaults::Refused);
  // Another file, or other stops: read as ever, and the read ahead is still there after.
  std::string other = dir.path() + "/scenes/other.json";
  Write(other, R"({ "format": "marchline-scene/1", "objects": [ { "name": "Other" } ] })");
  ASSERT_TRUE(SceneLoader::LoadFile(world, other, StopFaults::Refused, &prepared).ok());
  ASSERT_TRUE(SceneLoader::LoadFile(world, scene, StopFaults::Allowed, &prepared).ok());
  world.UnloadScene();
  ASSERT_TRUE(SceneLoader::LoadFile(world, scene, StopFaults::Refused, &prepared).ok());
  EXPECT_NE(world.Find("Camp"), nullptr);
  // Taken: a second load with it reads the file itself.
  world.UnloadScene();
  ASSERT_TRUE(SceneLoader::LoadFile(world, scene, StopFaults::Refused, &prepared).ok());
  EXPECT_NE(world.Find("Camp"), nullptr);
}
