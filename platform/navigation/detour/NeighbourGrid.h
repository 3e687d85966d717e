#pragma once
// NeighbourGrid: the crowd's proximity grid (the library's dtProximityGrid, as its crowd fills
// it each update: every agent in each cell its radius touches, agents taken in order), laid out
// flat: cells in rows over the agents' bounds, each cell's agents in one run. A query returns
// the very ids in the very order the library's queryItems returns them (cell by cell, row by
// row; within a cell the agent added last first; each agent once, where it is first met; at
// most `maxIds`), so the neighbours the crowd picks from them are the library's.
// The agents' positions and heights are copied alongside, so picking neighbours reads a small
// array instead of each agent's whole state.
#include <cstdint>
#include <vector>

struct dtCrowdAgent;
struct dtCrowdNeighbour;

namespace engine::detail {

class NeighbourGrid {
 public:
  /// The agents' footprints this update, `agents` in the library's order (their index is the
  /// id). `cellSize` is the library grid's, `poolSize` its capacity in (agent, cell) items.
  /// False when the library's grid would differ from a flat one (cells past its 16-bit range,
  /// items past its pool) or the agents are spread too thin for one (too many empty cells):
  /// then this grid holds nothing and the library's own must serve. Begin, Place for each
  /// agent and Finish, in one.
  bool Build(dtCrowdAgent* const* agents, int count, float cellSize, int poolSize);

  /// The same build in steps, so that the agents can be placed where they are worked on
  /// anyway: Begin for `count` agents, Place for every id below `count` (each once, on any
  /// thread, `slot` the thread's Workers slot, below `slots`), then Finish (Build's answer).
  /// The grid is the same whichever thread places which agent.
  void Begin(int count, float cellSize, int slots);
  void Place(int id, const dtCrowdAgent& agent, int slot);
  bool Finish(int poolSize);

  /// The library's queryItems over [minx, maxx] x [miny, maxy] (x and z of the world).
  int Query(float minx, float miny, float maxx, float maxy, unsigned short* ids, int maxIds) const;

  /// The nearest agents within `range` of `pos` (x and z; a height band as the library's),
  /// as the library's crowd picks them from `ids`: by squared distance, nearest first, at most
  /// `maxResult`, `skip` left out; `result[i].idx` is the id. Needs a Build (ok or not).
  int Pick(const float* pos, float height, float range, int skip, const unsigned short* ids,
           int nids, dtCrowdNeighbour* result, int maxResult) const;

  /// Most cells a grid may have beyond four per item before the library's serves instead.
  static constexpr int kSpareCells = 1 << 16;

 private:
  struct Body {
    float x, y, z, height;
  };
  struct Item {
    uint16_t id;
    int16_t x0, y0;  // the agent's first cell, from the grid's corner
  };
  /// What the agents placed by one thread add up to.
  struct Extent {
    alignas(64) int x0, y0, x1, y1;
    long long items;
    bool flat;
  };
  std::vector<Body> bodies_;     // by id
  std::vector<int> cellStart_;   // per cell, then one past the last: runs in items_
  std::vector<int> cursor_;      // per cell, while filling
  std::vector<Item> items_;      // per cell, the agents added last first
  std::vector<int> footprint_;   // per agent: its cells' x0, y0, x1, y1
  std::vector<Extent> extents_;  // per Workers slot
  int count_ = 0;
  float invCellSize_ = 1;
  int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;  // the cells held
};

}  // namespace engine::detail
