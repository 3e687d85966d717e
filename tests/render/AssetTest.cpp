// Scenarios for assets named by scene data: shared materials, primitive and asset meshes,
// state dumps that name them back, and records that do not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/render/AssetRecord.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"

using namespace engine;
using nlohmann::json;

namespace {
// Gives objects A and B the same renderer fields, so a test can change or compare one against the
// other. The lists are spelled out with json::array because nlohmann reads a braced list made only
// of pairs that start with a string as an object.
json Scene(json rendererFields, json assets) {
  auto object = [&](const char* name) {
    return json{
        {"name", name},
        {"components", json::array({{{"type", "MeshRenderer"}, {"fields", rendererFields}}})}};
  };
  return {{"format", "marchline-scene/1"},
          {"name", "render"},
          {"assets", assets},
          {"objects", json::array({object("A"), object("B")})}};
}

// Shared by the tests below and const, so a test that needs another section takes a copy.
// _ColorOut has three numbers and _MainTex_ST four, so the values cover both a colour without
// alpha and a plain vector.
const json kAssets = {
    {"materials",
     {{"Red",
       {{"shader", "Standard"},
        {"color", {1, 0, 0, 1}},
        {"properties",
         {{"_Progress", 0.5}, {"_ColorOut", {0, 1, 0}}, {"_MainTex_ST", {2, 2, 0, 0}}}}}},
      {"Line", {{"shader", "Custom/ArmyLine"}}}}},
    {"meshes", {{"Tall", {{"primitive", "cylinder"}, {"size", {1, 6, 1}}}}}}};

struct SceneAssets : ::testing::Test {
  World world;
  // The component types are registered before a scene is loaded, since its records name them by
  // text, such as "MeshRenderer".
  void SetUp() override {
    RegisterEngineComponents();
    AssetRecord::ClearCache();  // no test sees another's changes to shared assets
  }
  // The scene is read from memory, and the path is the same for each call, so a second load in a
  // test stands for the same scene loaded again.
  LoadResult Load(const json& scene) {
    return SceneLoader::LoadText(world, scene.dump(), "/tmp/render-assets.json");
  }
  // Neither the object nor its renderer is checked for null, so call this only after a load that
  // succeeded.
  MeshRenderer& On(const char* name) { return *world.Find(name)->GetComponent<MeshRenderer>(); }
};
}  // namespace

TEST_F(SceneAssets, RenderersNamingOneMaterialShareItWithItsValues) {
  LoadResult r = Load(
      Scene({{"mesh", "mesh:Tall"}, {"materials", {"material:Red", "material:Line"}}}, kAssets));
  ASSERT_TRUE(r.ok()) << r.error;
  MeshRenderer& a = On("A");
  MeshRenderer& b = On("B");
  ASSERT_EQ(a.sharedMaterials().size(), 2u);
  EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial()) << "one shared Material for both";
  const Material& red = *a.sharedMaterial();
  EXPECT_EQ(red.color(), Color::red());
  EXPECT_FLOAT_EQ(red.GetFloat("_Progress"), 0.5f);
  EXPECT_EQ(red.GetColor("_ColorOut"), Color::green()) << "three numbers under a colour name";
  EXPECT_EQ(red.GetVector("_MainTex_ST"), Vector4(2, 2, 0, 0));
  EXPECT_EQ(a.sharedMaterials()[1]->shader().name(), "Custom/ArmyLine") << "declared by the asset";
  EXPECT_EQ(a.mesh->size(), Vector3(1, 6, 1));
  // The scene gives its objects no scale, so the renderer's bounds must have the size of the mesh
  // itself.
  EXPECT_EQ(a.bounds().size(), Vector3(1, 6, 1));
}

TEST_F(SceneAssets, DumpsNameAssetsAsTheSceneWroteThemAndCopiesByTheirOwnName) {
  ASSERT_TRUE(Load(Scene({{"mesh", "box"}, {"materials", {"material:Red"}}}, kAssets)).ok());
  // Called for its effect: asking for material() gives B a copy of its own, named "Red
  // (Instance)", while A stays on the shared one. The dump below must tell the two apart.
  On("B").material();
  json dump = StateDump::Make(world);
  // Index 0 is A and 1 is B, the order in which Scene() lists them; the renderer is the first
  // component in each record.
  json a = dump["objects"][0]["components"][0]["fields"];
  json b = dump["objects"][1]["components"][0]["fields"];
  EXPECT_EQ(a["mesh"], "box");
  EXPECT_EQ(a["materials"], json::array({"material:Red"}));
  EXPECT_EQ(b["materials"], json::array({"material:Red (Instance)"}));
  EXPECT_EQ(On("A").mesh, Mesh::Primitive(PrimitiveType::Box)) << "bare names share the unit mesh";
}

TEST_F(SceneAssets, BadRecordsFailWithTheFieldNamed) {
  struct Case {
    const char* name;
    json fields;
    json assets;
    const char* expected;
  };
  // The first and last cases pair good assets with a field that names something unknown; the three
  // between break the asset record itself. Two of those use the name Bad with different faults,
  // and each must report its own.
  const Case cases[] = {
      {"unknown primitive", {{"mesh", "pyramid"}}, kAssets, "pyramid"},
      {"asset primitive unknown",
       {{"mesh", "mesh:Odd"}},
       {{"meshes", {{"Odd", {{"primitive", "torus"}}}}}},
       "torus"},
      {"colour too short",
       {{"materials", {"material:Bad"}}},
       {{"materials", {{"Bad", {{"shader", "Standard"}, {"color", {1, 0}}}}}}},
       "color"},
      {"no shader",
       {{"materials", {"material:Bad"}}},
       {{"materials", {{"Bad", json::object()}}}},
       "shader"},
      {"missing material", {{"materials", {"material:Nope"}}}, kAssets, "Nope"},
  };
  for (const Case& c : cases) {
    // The same world serves all the cases with no unload between them, which works because a
    // failed load must leave no objects behind.
    LoadResult r = Load(Scene(c.fields, c.assets));
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
    // Both objects carry the bad field, so the error is expected to name A, the first of them.
    EXPECT_NE(r.error.find("/A"), std::string::npos) << c.name << ": names the object";
    EXPECT_EQ(world.objectCount(), 0u) << c.name << ": nothing is loaded";
  }
}

TEST(AssetLibrary, LoadsEverySectionAndABadFileAddsNothing) {
  Assets lib;
  // A copy, because kAssets is const and has no sounds section to load.
  json good = kAssets;
  good["sounds"] = {{"Shot", {{"synth", "shot"}, {"volume", 0.5}}}};
  ASSERT_EQ(lib.Load(good, "assets.json"), std::nullopt);
  ASSERT_NE(lib.FindMaterial("Red"), nullptr);
  EXPECT_EQ(lib.FindMesh("Tall")->primitive(), PrimitiveType::Cylinder);
  EXPECT_FLOAT_EQ(lib.FindSound("Shot")->volume(), 0.5f);
  EXPECT_EQ(lib.FindMaterial("Blue"), nullptr);

  // The material is valid and only the sound is wrong. A loader that stored entries while reading
  // could leave Blue behind, which the lookup after the failure would show.
  json bad = {{"materials", {{"Blue", {{"shader", "Standard"}}}}},
              {"sounds", {{"Boom", {{"synth", "kaboom"}}}}}};
  auto error = lib.Load(bad, "extra.json");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("extra.json: sounds.Boom.synth"), std::string::npos) << *error;
  EXPECT_EQ(lib.FindMaterial("Blue"), nullptr) << "a failed load adds nothing";
  EXPECT_NE(lib.FindMaterial("Red"), nullptr) << "and keeps what was there";
}

TEST_F(SceneAssets, ASharedMaterialChangedAtRunTimeStaysChangedAfterAReload) {
  json scene = Scene({{"materials", {"material:Red"}}}, kAssets);
  ASSERT_TRUE(Load(scene).ok());
  // Holding the pointer keeps this material alive, so an equal pointer after the reload cannot be
  // a new material that happens to sit at the same address.
  MaterialPtr first = On("A").sharedMaterial();
  first->SetColor(Color::white());
  world.UnloadScene();
  ASSERT_TRUE(Load(scene).ok());
  EXPECT_EQ(On("A").sharedMaterial(), first) << "loaded assets stay loaded";
  EXPECT_EQ(On("A").sharedMaterial()->color(), Color::white());

  // The white material is still held by first, so finding red after this means the record was read
  // into a new object, not that the old one was reset.
  AssetRecord::ClearCache();
  world.UnloadScene();
  ASSERT_TRUE(Load(scene).ok());
  EXPECT_EQ(On("A").sharedMaterial()->color(), Color::red()) << "a cleared cache reads afresh";
}

TEST(GameAssets, TheGameLibraryAndScenesNamingItsAssetsShareOneObject) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side out of each other's folder.
  fs::path root =
      fs::temp_directory_path() / ("marchline-game-assets-" + std::to_string(::getpid()));
  fs::create_directories(root);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the library reads it.
  std::ofstream(root / "assets.json") << kAssets.dump();
  // The asset root is static and outlives this test, so the earlier value is remembered and set
  // again after the checks.
  std::string before = SceneLoader::GameAssetRoot();
  SceneLoader::SetGameAssetRoot(root.string());
  RegisterEngineComponents();

  // Asked for only after the root points at the new folder, since Red is defined in the
  // assets.json written there.
  MaterialPtr red = Assets::Game().FindMaterial("Red");
  ASSERT_NE(red, nullptr);
  World world;
  // The scene has no assets of its own, so "material:Red" can only be found in the game library.
  // The loader is given text, and elsewhere.json is never written.
  json scene = Scene({{"materials", {"material:Red"}}}, json::object());
  LoadResult r = SceneLoader::LoadText(world, scene.dump(), (root / "elsewhere.json").string());
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(world.Find("A")->GetComponent<MeshRenderer>()->sharedMaterial(), red);

  SceneLoader::SetGameAssetRoot(before);
  fs::remove_all(root);
}
