// Loading scenes: every field kind survives a load and a dump unchanged; relative paths,
// file lookups and persistent listeners find their targets.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "support/Probes.h"

using namespace engine;
using nlohmann::json;

namespace {
// Loads JSON fixtures into a World and checks the result two ways: by reading the live components,
// or by examining the JSON that StateDump makes from the same world. SetUp registers the probe
// types before a test body runs; Load then fills world and On fetches a component from it by
// object path, so Load has to come first. The one test that needs the LoadResult itself calls
// SceneLoader directly.
const std::string kFixtures = std::string(MARCHLINE_TEST_DATA) + "/serialization/fixtures/";

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

class LoadTest : public ::testing::Test {
 protected:
  void SetUp() override { probe::RegisterProbes(); }
  // A failed ASSERT returns only from this helper: the error is recorded and the calling test runs
  // on.
  void Load(const std::string& file) {
    LoadResult r = SceneLoader::LoadFile(world, kFixtures + file);
    ASSERT_TRUE(r.ok()) << r.error;
  }
  template <class T>
  T& On(const char* path) {
    GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    T* c = go ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  World world;
};
}  // namespace

TEST_F(LoadTest, EveryFieldKindDumpsAsWritten) {
  Load("kinds.json");
  // The fields are copied out before the parsed temporary dies. They are compared raw, so the
  // fixture must spell values just as StateDump writes them, and Holder must stay the first object
  // with Kinds as its first component.
  json written = ReadJson(kFixtures + "kinds.json")["objects"][0]["components"][0]["fields"];
  json dump = StateDump::Make(world);
  const json& holder = dump["objects"][0];
  ASSERT_EQ(holder["path"], "/Holder");
  ASSERT_EQ(holder["components"][0]["type"], "probe::Kinds");
  EXPECT_EQ(holder["components"][0]["fields"], written);
  EXPECT_EQ(holder["components"][0]["enabled"], false);
}

TEST_F(LoadTest, ValuesReachTheComponents) {
  Load("kinds.json");
  auto& k = On<probe::Kinds>("Holder");
  EXPECT_TRUE(k.on);
  EXPECT_EQ(k.count, -7);
  EXPECT_FLOAT_EQ(k.ratio, 0.1f);
  EXPECT_FLOAT_EQ(k.speed, 2.5f);  // from the reflected base class
  EXPECT_EQ(k.mode, probe::Mode::Pause);
  EXPECT_EQ(static_cast<int>(k.perks), 5);
  // 768 is 256 + 512, bits 8 and 9: the layers that ObjectKeysAndLayerNames finds as Enemy and
  // Friendly.
  EXPECT_EQ(k.mask.value, 768);
  EXPECT_EQ(k.nested.size(), 3u);
  ASSERT_EQ(k.rows.size(), 2u);
  EXPECT_EQ(k.rows[0].marker->name(), "Child");
  // The second row's marker is empty, yet the row still counts towards the size.
  EXPECT_FALSE(k.rows[1].marker);
  EXPECT_EQ(k.target->gameObject().name(), "Other");
  EXPECT_EQ(k.place->gameObject().name(), "Child");
  ASSERT_TRUE(k.prefab);
  EXPECT_TRUE(k.prefab->isTemplate());
  EXPECT_EQ(k.prefab->layer(), 8);
  EXPECT_EQ(k.tint.color, Color(1, 0, 0, 1));
  EXPECT_FALSE(k.enabled());
}

TEST_F(LoadTest, ObjectKeysAndLayerNames) {
  Load("kinds.json");
  GameObject& holder = *world.Find("Holder");
  EXPECT_EQ(holder.tag(), "Player");
  EXPECT_EQ(holder.layer(), 9);
  EXPECT_EQ(holder.transform().localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(holder.transform().localEulerAngles().y, 90, 1e-3);
  // Child is reached through its parent's transform, which finds it although it is inactive.
  EXPECT_FALSE(holder.transform().Find("Child")->gameObject().activeSelf());
  EXPECT_EQ(Layers::NameToLayer("Enemy"), 8);
  EXPECT_EQ(Layers::LayerToName(9), "Friendly");
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
}

TEST_F(LoadTest, PersistentListenersAndMethodsByName) {
  Load("kinds.json");
  auto& k = On<probe::Kinds>("Holder");
  auto& other = On<probe::Target>("Other");
  // A single Invoke must account for both results below: one hit and 5 added.
  k.onDone.Invoke();
  EXPECT_EQ(other.hits, 1);
  EXPECT_EQ(other.added, 5);
  EXPECT_TRUE(other.CallMethod("Say", std::string("hi")));
  EXPECT_TRUE(other.CallMethod("Set", true));
  EXPECT_EQ(other.said, "hi");
  EXPECT_TRUE(other.flag);
  EXPECT_FALSE(other.CallMethod("Missing"));
}

TEST_F(LoadTest, StaticsAppearInDumps) {
  // No scene is loaded here: the static belongs to the registered type, so it is dumped even when
  // the world holds no object of that type.
  probe::Target::total = 42;
  json dump = StateDump::Make(world);
  EXPECT_EQ(dump["statics"]["probe::Target.total"], 42);
  for (const char* key :
       {"frame", "time", "timeScale", "objects", "prefs", "analytics", "sounds", "ads"})
    EXPECT_TRUE(dump.contains(key)) << key;
}

TEST_F(LoadTest, RelativePathsFromTheHolder) {
  Load("relative.json");
  auto& k = On<probe::Kinds>("Zone/Keeper");
  EXPECT_EQ(k.object->name(), "Zone");
  EXPECT_EQ(k.place->gameObject().name(), "Eye");
  EXPECT_EQ(k.target->gameObject().name(), "Gate");
  ASSERT_EQ(k.places.size(), 3u);
  EXPECT_EQ(k.places[0]->gameObject().name(), "Keeper");
  EXPECT_EQ(k.places[1]->gameObject().name(), "Gate");
  EXPECT_EQ(k.places[2]->gameObject().name(), "Eye");
}

TEST_F(LoadTest, PrefabsAndAssetsFromTheAssetRoot) {
  // The scene lies in tree/scenes and the prefab in tree/prefabs, so the lookup must start from
  // their common root, not from the scene's own folder.
  Load("tree/scenes/game.json");
  auto& k = On<probe::Kinds>("Spawner");
  ASSERT_TRUE(k.prefab);
  EXPECT_EQ(k.prefab->name(), "Unit");
  EXPECT_EQ(k.tint.color, Color(0, 0, 1, 1));
  auto* inner = k.prefab->GetComponent<probe::Kinds>();
  ASSERT_NE(inner, nullptr);
  // Inside a prefab file "/" is the prefab's root.
  EXPECT_EQ(inner->object.get(), k.prefab.get());
  EXPECT_EQ(inner->place->gameObject().name(), "Body");
  EXPECT_EQ(inner->target->gameObject().name(), "Unit");
  EXPECT_EQ(inner->places[0]->gameObject().name(), "Gun");
  EXPECT_EQ(inner->tint.name, "Blue");
}

TEST_F(LoadTest, PrefabFileLoadsAsATemplate) {
  LoadResult r = SceneLoader::LoadFile(world, kFixtures + "tree/prefabs/Unit.json");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_NE(r.root, nullptr);
  EXPECT_TRUE(r.root->isTemplate());
  // A template is kept apart from the scene's objects: it shows up in templateRoots and leaves
  // roots empty.
  EXPECT_TRUE(world.roots().empty());
  EXPECT_EQ(world.templateRoots().size(), 1u);
}
