// The nearest polygon looked for in a small box first against the library's own search of the
// whole box: the same polygon and the same point, bit for bit, on a mesh of many tiles with a
// raised deck, a hole and a second storey, for points on it, beside it, above, below and far
// off, and boxes from the destinations' wide reach down to boxes smaller than the probe.
#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <bit>
#include <memory>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/navigation/detour/NavMeshBuilder.h"
#include "platform/navigation/detour/NearestPoly.h"

namespace {

using engine::Vector3;

std::unique_ptr<engine::detail::NavMeshData> Level() {
  engine::detail::NavMeshBuilder input;
  auto box = [&](Vector3 at, Vector3 size) {
    engine::ColliderShape s;
    s.halfExtents = size * 0.5f;
    input.AddShape(s, at, engine::Quaternion::identity());
  };
  box({0, -0.5f, 0}, {30, 1, 30});     // the ground, top at 0
  box({6, 0.15f, 6}, {8, 0.3f, 8});    // a deck within a step's climb
  box({-6, 1, 4}, {3, 2, 3});          // a block: a hole in the ground
  box({-5, 2.9f, -7}, {10, 0.2f, 6});  // a second storey above the ground
  engine::NavMeshBuildSettings settings;
  std::string error;
  auto mesh = input.Build(settings, &error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

TEST(NearestPoly, FindsTheLibrarysPolygonAndPointForAnyCentreAndBox) {
  auto mesh = Level();
  ASSERT_TRUE(mesh);
  const dtNavMeshQuery& q = *mesh->query;
  const Vector3 boxes[] = {{50, 50, 50}, {2.5f, 3, 2.5f}, {6, 0.5f, 1}, {1, 1, 1}, {0.3f, 4, 0.3f}};
  const float heights[] = {-3, -0.2f, 0, 0.2f, 0.4f, 1.5f, 2.9f, 3.3f, 12};
  int compared = 0, found = 0, far = 0;
  for (const Vector3& ext : boxes)
    for (float y : heights)
      for (float x = -24; x <= 24; x += 0.93f)
        for (float z = -24; z <= 24; z += 1.07f) {
          const float c[3] = {x, y, z}, e[3] = {ext.x, ext.y, ext.z};
          dtPolyRef want = 0, got = 0;
          float wantAt[3] = {0, 0, 0}, gotAt[3] = {0, 0, 0};
          q.findNearestPoly(c, e, &mesh->filter, &want, wantAt);
          const bool ok = engine::detail::FindNearestPoly(q, c, e, mesh->filter, &got, gotAt);
          ++compared;
          ASSERT_EQ(ok, want != 0) << x << " " << y << " " << z << " box " << ext.x;
          ASSERT_EQ(got, want) << x << " " << y << " " << z << " box " << ext.x;
          if (!ok) continue;
          ++found;
          for (int k = 0; k < 3; ++k)
            ASSERT_EQ(std::bit_cast<uint32_t>(gotAt[k]), std::bit_cast<uint32_t>(wantAt[k]))
                << x << " " << y << " " << z << " axis " << k;
          float dx = wantAt[0] - x, dz = wantAt[2] - z;
          if (dx * dx + dz * dz > 4 * engine::detail::kNearestProbe * engine::detail::kNearestProbe)
            ++far;
        }
  // The cases the probe cannot settle (answers beyond it) and misses were among them.
  EXPECT_GT(far, 100);
  EXPECT_LT(found, compared);
}

}  // namespace
