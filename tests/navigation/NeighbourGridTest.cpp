// The crowd's flat proximity grid against the library's dtProximityGrid filled the way the
// library's crowd fills it: the same ids in the same order for every query (agents spanning
// cells met once, the cap on ids, queries reaching past the agents, coordinates below zero),
// and it declines the crowds the library's grid would hold differently. Agents placed one by
// one, in any order, from several threads' slots, make the same grid.
#include <gtest/gtest.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourProximityGrid.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "platform/navigation/detour/NeighbourGrid.h"

namespace {

using engine::detail::NeighbourGrid;

struct Crowd {
  std::deque<dtCrowdAgent> agents;  // not copyable
  std::vector<dtCrowdAgent*> order;
  void Add(float x, float z, float radius) {
    dtCrowdAgent& a = agents.emplace_back();
    a.npos[0] = x, a.npos[1] = 0, a.npos[2] = z;
    a.params.radius = radius;
    a.params.height = 2;
  }
  dtCrowdAgent* const* Agents() {
    order.clear();
    for (auto& a : agents) order.push_back(&a);
    return order.data();
  }
};

struct LibraryGrid {
  std::unique_ptr<dtProximityGrid, void (*)(dtProximityGrid*)> grid{dtAllocProximityGrid(),
                                                                    dtFreeProximityGrid};
  LibraryGrid(int pool, float cellSize, const Crowd& crowd) {
    grid->init(pool, cellSize);
    for (size_t i = 0; i < crowd.agents.size(); ++i) {
      const float* p = crowd.agents[i].npos;
      const float r = crowd.agents[i].params.radius;
      grid->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
  }
};

TEST(NeighbourGrid, AnswersEveryQueryAsTheLibrarysGrid) {
  struct Case {
    const char* name;
    int agents;
    float spread, radius, range;
    int maxIds;
  };
  const Case cases[] = {
      {"dense crowd, ids capped", 3000, 40, 0.5f, 6, 32},
      {"sparse", 200, 150, 0.4f, 5, 32},
      {"agents a cell wide", 500, 30, 0.99f, 4, 32},
      {"few ids kept", 800, 25, 0.5f, 3, 5},
      {"one agent", 1, 3, 0.5f, 2, 32},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    std::uniform_real_distribution<float> at(-c.spread, c.spread), unit(0, 1);
    Crowd crowd;
    for (int i = 0; i < c.agents; ++i)
      crowd.Add(at(rng), at(rng), c.radius * (0.3f + 0.7f * unit(rng)));
    // Some stand exactly on cell edges, some on top of each other.
    for (int i = 0; i < c.agents / 10; ++i) crowd.Add(3.0f * (i % 7) - 9, 1.5f * (i % 5), c.radius);
    const float cellSize = c.radius * 3;
    const int pool = static_cast<int>(crowd.agents.size()) * 4;
    LibraryGrid library(pool, cellSize, crowd);
    const int n = static_cast<int>(crowd.agents.size());
    NeighbourGrid ours, placed;
    ASSERT_TRUE(ours.Build(crowd.Agents(), n, cellSize, pool)) << c.name;
    placed.Begin(n, cellSize, 3);
    for (int i = n - 1; i >= 0; --i) placed.Place(i, crowd.agents[static_cast<size_t>(i)], i % 3);
    ASSERT_TRUE(placed.Finish(pool)) << c.name;
    int differing = 0;
    for (int q = 0; q < 2000; ++q) {
      const float x = at(rng) * 1.2f, z = at(rng) * 1.2f;  // some past the crowd's edge
      unsigned short expected[64], got[64];
      const int ne = library.grid->queryItems(x - c.range, z - c.range, x + c.range, z + c.range,
                                              expected, c.maxIds);
      for (const NeighbourGrid* grid : {&ours, &placed}) {
        const int ng =
            grid->Query(x - c.range, z - c.range, x + c.range, z + c.range, got, c.maxIds);
        if (ne != ng || !std::equal(expected, expected + ne, got)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST(NeighbourGrid, LeavesToTheLibrarysGridWhatAFlatOneWouldNotHoldAlike) {
  struct Case {
    const char* name;
    float farX;
    int pool;
  };
  const Case cases[] = {
      {"cells past 16 bits", 1e6f, 400},       // the library's cells wrap there
      {"agents spread too thin", 3e4f, 400},   // most cells would be empty
      {"more cells than the pool", 10.0f, 3},  // the library drops what its pool cannot take
  };
  for (const Case& c : cases) {
    Crowd crowd;
    crowd.Add(0, 0, 0.5f);
    crowd.Add(0.2f, 0.2f, 0.5f);
    crowd.Add(c.farX, c.farX, 0.5f);
    NeighbourGrid ours, placed;
    EXPECT_FALSE(ours.Build(crowd.Agents(), 3, 1.5f, c.pool)) << c.name;
    // Whichever thread places the agent that spoils it.
    placed.Begin(3, 1.5f, 2);
    for (int i = 0; i < 3; ++i) placed.Place(i, crowd.agents[static_cast<size_t>(i)], i == 2);
    EXPECT_FALSE(placed.Finish(c.pool)) << c.name;
  }
  Crowd none;
  NeighbourGrid empty;
  unsigned short ids[4];
  EXPECT_TRUE(empty.Build(none.Agents(), 0, 1.5f, 0));
  EXPECT_EQ(empty.Query(-1, -1, 1, 1, ids, 4), 0);
}

}  // namespace
