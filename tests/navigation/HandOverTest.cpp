// Builds off the frame: a requested mesh goes live at a fixed frame after the request, the old
// one serving until then; and the tiled mesh is the same built on one thread or many, fresh or
// from the tile cache.
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <string>

#include "NavWorld.h"
#include "platform/navigation/detour/NavMeshBuilder.h"
#include "platform/navigation/detour/NavMeshTiles.h"

using engine::NavMeshAgent;
using engine::Vector3;
using navtest::NavWorld;

namespace {
constexpr int kHandOver = 4;

bool Reaches(engine::NavigationSystem& nav, Vector3 p) {
  Vector3 out;
  return nav.NearestPoint(p, {0.2f, 1, 0.2f}, &out);
}
}  // namespace

TEST_F(NavWorld, TheMeshGoesLiveAtItsHandOverFrameAndTheOldOneServesUntilThen) {
  nav().SetHandOverFrames(kHandOver);
  NavMeshAgent& a = Agent("walker", {0, 0, -5});
  // The first frame asks (the surface's first enable); frames 1..4 have no mesh yet.
  for (int f = 1; f <= kHandOver; ++f) {
    Frames(1);
    EXPECT_FALSE(nav().hasMesh()) << "frame " << f;
    EXPECT_FALSE(a.isOnNavMesh()) << "frame " << f;
  }
  EXPECT_EQ(nav().buildsInFlight(), 1u);
  Frames(1);
  ASSERT_TRUE(nav().hasMesh()) << "live at the end of frame 1 + " << kHandOver;
  EXPECT_EQ(nav().buildsInFlight(), 0u);
  Frames(1);
  EXPECT_TRUE(a.isOnNavMesh()) << "joins at its next move";

  // A rebuild without the bridge: the bridge stays walkable until the hand-over.
  bridge.SetActive(false);
  surface.BuildNavMesh();
  for (int f = 0; f < kHandOver; ++f) {
    Frames(1);
    EXPECT_TRUE(Reaches(nav(), {0, 0, 15})) << "the old mesh, " << f << " frames after";
  }
  Frames(1);
  EXPECT_FALSE(Reaches(nav(), {0, 0, 15})) << "the new mesh";
  EXPECT_TRUE(Reaches(nav(), {0, 0, 30}));
  EXPECT_EQ(nav().builds(), 2);
}

TEST_F(NavWorld, RequestsInFlightHandOverInOrderEachAtItsOwnFrame) {
  nav().SetHandOverFrames(kHandOver);
  Frames(kHandOver + 1);
  ASSERT_TRUE(nav().hasMesh());
  bridge.SetActive(false);
  surface.BuildNavMesh();
  Frames(2);
  bridge.SetActive(true);
  surface.BuildNavMesh();
  Frames(1);
  EXPECT_EQ(nav().buildsInFlight(), 2u);
  Frames(kHandOver - 2);  // the first request's hand-over
  EXPECT_FALSE(Reaches(nav(), {0, 0, 15}));
  Frames(2);  // the second's
  EXPECT_TRUE(Reaches(nav(), {0, 0, 15}));
  EXPECT_EQ(nav().buildsInFlight(), 0u);
}

TEST_F(NavWorld, ASceneReloadAbandonsBuildsInFlight) {
  nav().SetHandOverFrames(kHandOver);
  Frames(kHandOver + 1);
  surface.BuildNavMesh();
  world.SetSceneLoader([](engine::World& w, int) {
    auto& ground = w.CreateGameObject("far");
    ground.transform().SetPosition({100, -0.5f, 100});
    ground.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
    w.CreateGameObject("nav").AddComponent<engine::NavMeshSurface>();
  });
  world.RequestSceneReload(0);
  Frames(1);  // ends with the reload
  EXPECT_EQ(nav().buildsInFlight(), 0u) << "the old scene's build is dropped";
  Frames(1);
  EXPECT_EQ(nav().buildsInFlight(), 1u) << "the new scene's own build";
  Frames(kHandOver);
  EXPECT_TRUE(Reaches(nav(), {100, 0, 100}));
  EXPECT_FALSE(Reaches(nav(), {0, 0, 0}));
}

namespace {
/// Every tile's Detour data, in tile order (the bytes a path search reads).
std::string TileBytes(const engine::detail::NavMeshData& m) {
  std::string out;
  const dtNavMesh& nm = *m.mesh;
  for (int i = 0; i < nm.getMaxTiles(); ++i) {
    const dtMeshTile* t = nm.getTile(i);
    if (!t || !t->header) continue;
    // Links are made at run time; the built data ends before them.
    out.append(reinterpret_cast<const char*>(&t->header->x), sizeof(int) * 2);
    out.append(reinterpret_cast<const char*>(t->verts), sizeof(float) * 3 * t->header->vertCount);
    for (int p = 0; p < t->header->polyCount; ++p) {
      out.append(reinterpret_cast<const char*>(t->polys[p].verts), sizeof t->polys[p].verts);
      out.append(reinterpret_cast<const char*>(t->polys[p].neis), sizeof t->polys[p].neis);
    }
  }
  return out;
}

engine::detail::NavMeshBuilder Field(bool withBridge) {
  engine::detail::NavMeshBuilder b;
  engine::ColliderShape box;
  box.kind = engine::ColliderShape::Kind::Box;
  box.halfExtents = {10, 0.5f, 10};
  b.AddShape(box, {0, -0.5f, 0}, engine::Quaternion::identity());
  b.AddShape(box, {0, -0.5f, 30}, engine::Quaternion::identity());
  if (withBridge) {
    box.halfExtents = {1.5f, 0.5f, 5};
    b.AddShape(box, {0, -0.5f, 15}, engine::Quaternion::identity());
  }
  return b;
}
}  // namespace

TEST(NavMeshTiles, TheSameMeshOnOneThreadOrManyFreshOrFromTheCache) {
  engine::NavMeshBuildSettings s;
  std::string error;
  auto one = Field(true).Build(s, &error, 1);
  ASSERT_TRUE(one) << error;
  auto many = Field(true).Build(s, &error, 8);
  ASSERT_TRUE(many) << error;
  EXPECT_EQ(one->polygons, many->polygons);
  EXPECT_TRUE(TileBytes(*one) == TileBytes(*many));

  // Built once with the bridge, then without: the tiles away from it come from the cache.
  engine::detail::NavMeshTileCache cache;
  ASSERT_TRUE(Field(true).Build(s, &error, 4, &cache));
  size_t built = cache.misses();
  auto cached = Field(false).Build(s, &error, 4, &cache);
  ASSERT_TRUE(cached) << error;
  EXPECT_GT(cache.hits(), 0u);
  EXPECT_LT(cache.misses() - built, built / 2) << "only the tiles around the bridge are built";
  auto fresh = Field(false).Build(s, &error, 1);
  ASSERT_TRUE(fresh) << error;
  EXPECT_TRUE(TileBytes(*cached) == TileBytes(*fresh));
}
