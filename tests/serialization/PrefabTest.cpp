// Instantiating a loaded prefab: the copy's references inside the tree point to the copy,
// references outside it stay, and persistent listeners follow the copy too.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/serialization/SceneLoader.h"
#include "support/Probes.h"

using namespace engine;

namespace {
// Both tests load a scene, take a template from the prefab field of a Kinds component and pass it
// to World::Instantiate; one scene comes from fixture files, the other from inline text. Links are
// mostly checked by address, because a copy's children carry the same names as the template's and
// a name would not show which tree a reference leads to.
const std::string kPrefabFixtures = std::string(MARCHLINE_TEST_DATA) + "/serialization/fixtures/";
}

TEST(PrefabInstantiate, ReferencesInsideTheTreePointToTheCopy) {
  probe::RegisterProbes();
  World world;
  LoadResult r = SceneLoader::LoadFile(world, kPrefabFixtures + "tree/scenes/game.json");
  ASSERT_TRUE(r.ok()) << r.error;
  auto& spawner = *world.Find("Spawner")->GetComponent<probe::Kinds>();
  // Two copies of one template, so that a reference leading into the other copy would also be
  // caught.
  GameObject& a = world.Instantiate(*spawner.prefab);
  GameObject& b = world.Instantiate(*spawner.prefab);
  world.Tick(1.0f / 60);

  for (GameObject* copy : {&a, &b}) {
    auto* k = copy->GetComponent<probe::Kinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(k->object.get(), copy);
    EXPECT_EQ(k->place.get(), copy->transform().Find("Body"));
    EXPECT_EQ(k->target.get(), copy->GetComponent<probe::Target>());
    EXPECT_EQ(k->places[0].get(), copy->transform().Find("Body/Gun"));
    // This reference sits inside a struct in a list, so redirecting only the component's direct
    // fields would not be enough.
    EXPECT_EQ(k->rows[0].marker.get(), &copy->transform().Find("Body/Gun")->gameObject());
    EXPECT_EQ(k->tint.name, "Blue");
    k->onDone.Invoke();
    // If both listeners called the first copy, its count would still be 1 at this point, but the
    // second copy's would be 0 and fail.
    EXPECT_EQ(copy->GetComponent<probe::Target>()->hits, 1);
  }
  // The template itself was never called.
  EXPECT_EQ(spawner.prefab->GetComponent<probe::Target>()->hits, 0);
}

TEST(PrefabInstantiate, InlinePrefabKeepsOutsideReferences) {
  probe::RegisterProbes();
  World world;
  LoadResult r = SceneLoader::LoadText(world, R"({
    "format": "marchline-scene/1",
    "prefabs": {"Shell": {"name": "Shell", "components": [{"type": "probe::Kinds",
                  "fields": {"object": "/", "prefab": "prefab:Shell"}}]}},
    "objects": [{"name": "Gun", "components": [{"type": "probe::Kinds",
                  "fields": {"prefab": "prefab:Shell"}}]}]})",
                                       "inline.json");
  ASSERT_TRUE(r.ok()) << r.error;
  auto& gun = *world.Find("Gun")->GetComponent<probe::Kinds>();
  GameObject& shell = world.Instantiate(*gun.prefab);
  auto& k = *shell.GetComponent<probe::Kinds>();
  EXPECT_EQ(k.object.get(), &shell);
  // A prefab naming itself: the same template is reused, so loading terminates.
  EXPECT_TRUE(gun.prefab->GetComponent<probe::Kinds>()->prefab);
  // Shell is named twice, by Gun and by itself, yet there is one template, and instantiating it
  // adds no other.
  EXPECT_EQ(world.templateRoots().size(), 1u);
}
