/*
 * Sorts agent footprints into one flat array of cell runs, reads it back by rectangle and narrows
 * the ids found to a sorted neighbour list. Place writes only its id's body and footprint and its
 * slot's extent, so threads with different slots share no written element until Finish merges the
 * extents. Finish then accepts or refuses the flat layout and fills the runs that Query walks.
 * Pick needs only the copied bodies, so it also works on ids found elsewhere after a refusal.
 */
#include "platform/navigation/detour/NeighbourGrid.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine::detail {

namespace {
/// The cell of world coordinate v, if the library's grid can hold it (16 bits).
bool CellOf(float v, float invCellSize, int& cell) {
  const float c = floorf(v * invCellSize);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too, and
  // the cast below only sees values an int can hold.
  if (!(c >= SHRT_MIN && c <= SHRT_MAX)) return false;
  cell = static_cast<int>(c);
  return true;
}

/// Inserts a neighbour by its (squared) distance, keeping at most maxNeis, as the library's
/// crowd does (a later one of equal distance goes before).
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
  dtCrowdNeighbour* nei = nullptr;
  // An empty list is written without looking at maxNeis, so maxNeis must be at least 1.
  if (!nneis) {
    nei = &neis[nneis];
  } else if (dist >= neis[nneis - 1].dist) {
    if (nneis >= maxNeis) return nneis;
    nei = &neis[nneis];
  } else {
    int i = 0;
    for (; i < nneis; ++i)
      if (dist <= neis[i].dist) break;
    const int tgt = i + 1;
    // A full list loses its last entry: with 4 of 4 held and i = 1, tgt is 2 and n = min(3, 2) =
    // 2, so entries 1 and 2 move to 2 and 3. With i = 3, n is 0 and the last entry is simply
    // overwritten.
    const int n = dtMin(nneis - i, maxNeis - tgt);
    if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * n);
    nei = &neis[i];
  }
  std::memset(nei, 0, sizeof(dtCrowdNeighbour));
  nei->idx = idx;
  nei->dist = dist;
  return dtMin(nneis + 1, maxNeis);
}
}  // namespace

bool NeighbourGrid::Build(dtCrowdAgent* const* agents, int count, float cellSize, int poolSize) {
  Begin(count, cellSize, 1);
  for (int i = 0; i < count; ++i) Place(i, *agents[i], 0);
  return Finish(poolSize);
}

void NeighbourGrid::Begin(int count, float cellSize, int slots) {
  count_ = count;
  invCellSize_ = 1.0f / cellSize;
  // A zero width makes Query return nothing until Finish accepts the grid.
  width_ = height_ = 0;
  bodies_.resize(static_cast<size_t>(count));
  footprint_.resize(static_cast<size_t>(count) * 4);
  // The inverted bounds are neutral for min and max, so a slot that places no agent leaves the
  // merge unchanged.
  extents_.assign(static_cast<size_t>(slots), Extent{INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, true});
}

void NeighbourGrid::Place(int id, const dtCrowdAgent& agent, int slot) {
  const float* p = agent.npos;
  const float r = agent.params.radius;
  // Stored before the flat test because Pick reads it even when the grid is refused.
  bodies_[static_cast<size_t>(id)] = {p[0], p[1], p[2], agent.params.height};
  Extent& e = extents_[static_cast<size_t>(slot)];
  if (!e.flat) return;
  int* f = &footprint_[static_cast<size_t>(id) * 4];
  e.flat = CellOf(p[0] - r, invCellSize_, f[0]) && CellOf(p[2] - r, invCellSize_, f[1]) &&
           CellOf(p[0] + r, invCellSize_, f[2]) && CellOf(p[2] + r, invCellSize_, f[3]);
  if (!e.flat) return;
  e.x0 = std::min(e.x0, f[0]), e.y0 = std::min(e.y0, f[1]);
  e.x1 = std::max(e.x1, f[2]), e.y1 = std::max(e.y1, f[3]);
  // With cells of 2 and radius 1.5, an agent at x = z = 3 covers cells 0 to 2 each way, which adds
  // 9 items.
  e.items += static_cast<long long>(f[2] - f[0] + 1) * (f[3] - f[1] + 1);
}

bool NeighbourGrid::Finish(int poolSize) {
  Extent all{INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, true};
  for (const Extent& e : extents_) {
    all.flat = all.flat && e.flat;
    all.x0 = std::min(all.x0, e.x0), all.y0 = std::min(all.y0, e.y0);
    all.x1 = std::max(all.x1, e.x1), all.y1 = std::max(all.y1, e.y1);
    all.items += e.items;
  }
  if (!all.flat || all.items > poolSize) return false;
  // With no agents the bounds are still inverted, so this must return before they are subtracted.
  if (count_ == 0) return true;
  const long long cells = static_cast<long long>(all.x1 - all.x0 + 1) * (all.y1 - all.y0 + 1);
  // For example, 100 items allow 400 + 65536 = 65936 cells, so a 300 by 300 grid is refused.
  if (cells > 4 * all.items + kSpareCells) return false;
  x0_ = all.x0, y0_ = all.y0, width_ = all.x1 - all.x0 + 1, height_ = all.y1 - all.y0 + 1;
  // Each cell's run, then its agents from the last added to the first.
  cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
  auto each = [&](int i, auto&& fn) {
    const int* f = &footprint_[static_cast<size_t>(i) * 4];
    for (int y = f[1]; y <= f[3]; ++y)
      for (int x = f[0]; x <= f[2]; ++x) fn((y - y0_) * width_ + (x - x0_), f);
  };
  // Counting one place ahead lets the running sum turn counts into starts: cells holding 2, 0 and
  // 3 items give 0, 2, 0, 3 and then 0, 2, 2, 5.
  for (int i = 0; i < count_; ++i) each(i, [&](int cell, const int*) { ++cellStart_[cell + 1]; });
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  items_.resize(static_cast<size_t>(all.items));
  cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (int i = count_ - 1; i >= 0; --i)
    each(i, [&](int cell, const int* f) {
      items_[static_cast<size_t>(cursor_[cell]++)] = {static_cast<uint16_t>(i),
                                                      static_cast<int16_t>(f[0] - x0_),
                                                      static_cast<int16_t>(f[1] - y0_)};
    });
  return true;
}

int NeighbourGrid::Query(float minx, float miny, float maxx, float maxy, unsigned short* ids,
                         int maxIds) const {
  if (!width_) return 0;
  // The query's cells from the grid's corner, held to just outside it.
  auto cell = [&](float v, int origin, int size) {
    // Clamped while still a float, so a far-off query cannot overflow the int. A query wholly left
    // of the grid gets qx1 = -1 and its loop does not run.
    const float c = floorf(v * invCellSize_) - static_cast<float>(origin);
    return static_cast<int>(std::clamp(c, -1.0f, static_cast<float>(size)));
  };
  const int qx0 = cell(minx, x0_, width_), qy0 = cell(miny, y0_, height_);
  const int qx1 = cell(maxx, x0_, width_), qy1 = cell(maxy, y0_, height_);
  int n = 0;
  for (int y = std::max(qy0, 0); y <= std::min(qy1, height_ - 1); ++y) {
    const int* row = &cellStart_[static_cast<size_t>(y) * width_];
    for (int x = std::max(qx0, 0); x <= std::min(qx1, width_ - 1); ++x) {
      for (int k = row[x], end = row[x + 1]; k < end; ++k) {
        // An agent whose first cell is (2, 1), queried from cell (3, 0), is reported at (3, 1)
        // only.
        const Item& it = items_[static_cast<size_t>(k)];
        // An agent is met first in the first cell of its footprint inside the query.
        if (x != std::max<int>(it.x0, qx0) || y != std::max<int>(it.y0, qy0)) continue;
        if (n >= maxIds) return n;
        ids[n++] = it.id;
      }
    }
  }
  return n;
}

int NeighbourGrid::Pick(const float* pos, float height, float range, int skip,
                        const unsigned short* ids, int nids, dtCrowdNeighbour* result,
                        int maxResult) const {
  int n = 0;
  for (int i = 0; i < nids; ++i) {
    if (ids[i] == skip) continue;
    const Body& b = bodies_[ids[i]];
    float diff[3] = {pos[0] - b.x, pos[1] - b.y, pos[2] - b.z};
    // Heights 2 and 1 give a band of 1.5; a vertical gap of exactly that is already out, whereas a
    // distance equal to range below still counts.
    if (fabsf(diff[1]) >= (height + b.height) / 2.0f) continue;
    diff[1] = 0;
    const float distSqr = dtVlenSqr(diff);
    if (distSqr > dtSqr(range)) continue;
    n = AddNeighbour(ids[i], distSqr, result, n, maxResult);
  }
  return n;
}

}  // namespace engine::detail
