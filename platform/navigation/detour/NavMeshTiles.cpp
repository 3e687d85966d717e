// Sections: Recast settings | one tile's input | one tile's build | the cache | the mesh
#include "platform/navigation/detour/NavMeshTiles.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine::detail {

namespace {

// BuildTile sets this on walkable polygons and the filter made in BuildTiled asks for it: the two
// must agree, or queries find nothing.
constexpr unsigned short kWalkableFlag = 1;
// 32 x 32 cells a tile (6.4 world units at the default voxel size): a two-zone field makes
// some sixty, enough to keep a few threads busy, and a change rebuilds little around it.
constexpr int kTileCells = 32;
// The grid's corner, off the round numbers scenes are laid out on: an agent standing on a
// tile corner, where four tiles' portals end, finds no edge to leave by.
constexpr float kGridX = 0.0371f, kGridZ = 0.0529f;
// Tile and polygon bits of a 32-bit dtPolyRef; Detour's salt takes the rest.
constexpr int kPolyRefBits = 22;

// Recast's free function is part of the type, so the pointers below carry no deleter state, and
// every early return in BuildTile releases what it has allocated.
template <class T, void (*Free)(T*)>
struct RcFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// ---------------------------------------------------------------- Recast settings

rcConfig BaseConfig(const NavMeshBuildSettings& s) {
  // Turns world units into cells, rounding against the agent: height and radius up, climb down.
  // With 0.2 voxels, cells are 0.1 high, so a height of 2 gives 20 cells and a radius of 0.5 gives
  // 3 (2.5 rounded up).
  rcConfig cfg{};
  // The lower bound also keeps the divisions below away from a zero or negative cell size.
  cfg.cs = std::max(0.02f, s.voxelSize);
  cfg.ch = cfg.cs * 0.5f;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are counted in cells: 64 cells of 0.2 by 0.2 are 2.56 square units, so the real size of
  // the smallest region kept changes with the voxel size.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.tileSize = kTileCells;
  // Recast's margin around a tile: the agent's radius and a few cells, so edges match.
  cfg.borderSize = cfg.walkableRadius + 3;
  // The margin lies on both sides: with a radius of 3 cells the border is 6, and the grid is 32 +
  // 12 = 44 cells wide.
  cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
  return cfg;
}

// ---------------------------------------------------------------- one tile's input

using TileInput = NavMeshTileInput;

// Collects all that one tile's build depends on, so that equal keys mean equal tiles. Whatever
// else comes to affect BuildTile must go into the key too, or the cache would hand out stale
// tiles.
TileInput GatherTile(const rcConfig& cfg, int tx, int tz, const std::vector<float>& verts,
                     const std::vector<int>& tris, const NavMeshBuildSettings& s) {
  TileInput in{tx, tz, {}, {}};
  const float size = kTileCells * cfg.cs, margin = static_cast<float>(cfg.borderSize) * cfg.cs;
  // With 0.2 voxels and a border of 6 cells, tile 0 is 6.4 wide with a margin of 1.2, and so takes
  // triangles from x = -1.1629 to 7.6371.
  const float x0 = kGridX + static_cast<float>(tx) * size - margin, x1 = x0 + size + 2 * margin;
  const float z0 = kGridZ + static_cast<float>(tz) * size - margin, z1 = z0 + size + 2 * margin;
  for (size_t t = 0; t < tris.size(); t += 3) {
    const float* v[3] = {&verts[tris[t] * 3], &verts[tris[t + 1] * 3], &verts[tris[t + 2] * 3]};
    float lx = std::min({v[0][0], v[1][0], v[2][0]}), hx = std::max({v[0][0], v[1][0], v[2][0]});
    float lz = std::min({v[0][2], v[1][2], v[2][2]}), hz = std::max({v[0][2], v[1][2], v[2][2]});
    // Compares bounding rectangles in x and z, so a slanted triangle may be taken though it misses
    // the tile. That costs a little work, while one left out would leave a hole or a mismatched
    // edge.
    if (hx < x0 || lx > x1 || hz < z0 || lz > z1) continue;
    for (const float* p : v) in.verts.insert(in.verts.end(), p, p + 3);
  }
  // Settings, tile coordinates, then the raw vertices in triangle order. The bytes are compared as
  // they are, so the same triangles in another order make another key.
  in.key.resize(sizeof s + 2 * sizeof(int) + in.verts.size() * sizeof(float));
  char* k = in.key.data();
  std::memcpy(k, &s, sizeof s);
  std::memcpy(k + sizeof s, &tx, sizeof tx);
  std::memcpy(k + sizeof s + sizeof tx, &tz, sizeof tz);
  // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
  if (!in.verts.empty())
    std::memcpy(k + sizeof s + 2 * sizeof(int), in.verts.data(), in.verts.size() * sizeof(float));
  return in;
}

// ---------------------------------------------------------------- one tile's build

struct TileData {
  std::vector<unsigned char> data;  // Detour's tile data; empty: nothing walkable here
  int polygons = 0;
  const char* error = nullptr;  // a Recast failure
  bool fromCache = false;
};

// Ends in one of three ways: data, an error, or neither when nothing here is walkable. The last is
// a valid result that the cache keeps. `cfg` is a copy because the tile's bounds are written into
// it.
TileData BuildTile(rcConfig cfg, const TileInput& in, const NavMeshBuildSettings& s) {
  TileData out;
  auto fail = [&](const char* what) {
    out.error = what;
    return out;
  };
  if (in.verts.empty()) return out;
  const float size = kTileCells * cfg.cs, margin = static_cast<float>(cfg.borderSize) * cfg.cs;
  float tileMin[3], tileMax[3];
  const int nverts = static_cast<int>(in.verts.size() / 3), ntris = nverts / 3;
  // Heights are measured from the tile's own lowest vertex, so that they do not depend on
  // what stands in other tiles.
  rcCalcBounds(in.verts.data(), nverts, tileMin, tileMax);
  // Only the height range of the vertices' bounds is kept; x and z become the exact tile square,
  // so that neighbouring tiles meet on the same line.
  tileMin[0] = kGridX + static_cast<float>(in.tx) * size, tileMax[0] = tileMin[0] + size;
  tileMin[2] = kGridZ + static_cast<float>(in.tz) * size, tileMax[2] = tileMin[2] + size;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  cfg.bmin[0] -= margin, cfg.bmin[2] -= margin;
  cfg.bmax[0] += margin, cfg.bmax[2] += margin;
  // GatherTile wrote three vertices per triangle without sharing any, so the indices simply count
  // up.
  std::vector<int> tris(nverts);
  for (int i = 0; i < nverts; ++i) tris[i] = i;

  rcContext ctx(false);
  Heightfield hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  // Starts as 0, Recast's unwalkable area; the marking call only changes triangles that are flat
  // enough, so steep ones stay obstacles.
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nverts, tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, tris.data(), areas.data(), ntris, *hf,
                            cfg.walkableClimb))
    return fail("rasterise");
  // This filter must come before the ledge filter: it makes low obstacles walkable again, and run
  // later it could undo what the ledge filter removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("compact heightfield");
  hf.reset();
  // Shrinks the walkable area by the agent's radius, so that later queries can treat the agent as
  // a point. It has to happen before the regions are cut from that area.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
  // Needs the distance field made just above. The border cells are kept out of the regions, so the
  // margin shapes the tile's edges but gives no polygons of its own.
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("regions");
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  if (cset->nconts == 0) return out;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
  if (pmesh->npolys == 0) return out;
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the cell counts of the same names in `cfg`.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  // Detour calls the second grid axis y; here it is the world's z.
  p.tileX = in.tx;
  p.tileY = in.tz;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int bytes = 0;
  if (!dtCreateNavMeshData(&p, &data, &bytes)) return fail("navigation data (tile too large?)");
  // Copied into a plain vector, which the cache can keep and copy, so Detour's own buffer can be
  // freed at once.
  out.data.assign(data, data + bytes);
  dtFree(data);
  out.polygons = pmesh->npolys;
  return out;
}

/// Calls `fn(i)` for every i below `count` on up to `threads` threads (this one among them).
template <class Fn>
void ForEachIndex(int count, int threads, const Fn& fn) {
  // The shared counter gives each index to exactly one thread, and a thread that gets a quick tile
  // just takes the next. `fn` must write only what belongs to its own index.
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < count;) fn(i);
  };
  // Declared after the counter and `work`, so it is destroyed first: its destructor joins the
  // helpers while what they use still exists, and all calls are done on return.
  std::vector<std::jthread> helpers;
  // Starts at 1 because the calling thread works too: 4 threads and 10 tiles make 3 helpers, 4
  // threads and 2 tiles only 1.
  for (int t = 1; t < std::min(threads, count); ++t) helpers.emplace_back(work);
  work();
}

}  // namespace

// ---------------------------------------------------------------- the cache

const std::vector<unsigned char>* NavMeshTileCache::Find(const std::string& key,
                                                         uint64_t generation) {
  // A null result means unknown, while a pointer to an empty vector means the tile is known to
  // have nothing walkable. A hit is stamped with the current generation, which protects it in
  // Trim.
  auto it = tiles_.find(key);
  if (it == tiles_.end()) {
    ++misses_;
    return nullptr;
  }
  ++hits_;
  it->second.used = generation;
  return &it->second.data;
}

void NavMeshTileCache::Put(std::string key, std::vector<unsigned char> data, uint64_t generation) {
  tiles_[std::move(key)] = Entry{std::move(data), generation};
}

void NavMeshTileCache::Trim() {
  if (tiles_.size() <= kMaxTiles) return;
  std::vector<uint64_t> used;
  for (const auto& e : tiles_) used.push_back(e.second.used);
  // For a cap of 4 and six entries used at 1, 1, 2, 3, 3, 3, the cut is at index 2 with value 2:
  // three entries go and three stay. The stamps are copies, so the cut stays readable while
  // entries are erased.
  auto cut = used.begin() + static_cast<std::ptrdiff_t>(tiles_.size() - kMaxTiles);
  std::nth_element(used.begin(), cut, used.end());
  // Everything used before the cut goes; ties at the cut go too (a little under the cap).
  std::erase_if(tiles_, [&](const auto& e) { return e.second.used <= *cut; });
}

// ---------------------------------------------------------------- the mesh

namespace {
/// The tiles a set of triangles covers: whole tiles of the world grid around their bounds.
struct TileSpan {
  int x0 = 0, z0 = 0, nx = 0, nz = 0;
  int count() const { return nx * nz; }
};

// Needs at least one vertex, which callers ensure by turning away empty triangle lists. Floor
// keeps negative coordinates in the right tile: with 6.4 wide tiles, x from -10 to 10 covers tiles
// -2 to 1, so nx is 4.
TileSpan SpanOf(const rcConfig& cfg, const std::vector<float>& verts) {
  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
  const float size = kTileCells * cfg.cs;
  TileSpan t;
  t.x0 = static_cast<int>(std::floor((bmin[0] - kGridX) / size));
  t.z0 = static_cast<int>(std::floor((bmin[2] - kGridZ) / size));
  t.nx = static_cast<int>(std::floor((bmax[0] - kGridX) / size)) - t.x0 + 1;
  t.nz = static_cast<int>(std::floor((bmax[2] - kGridZ) / size)) - t.z0 + 1;
  return t;
}
}  // namespace

std::vector<NavMeshTileInput> MissingTiles(const NavMeshBuildSettings& s,
                                           const std::vector<float>& verts,
                                           const std::vector<int>& tris, NavMeshTileCache& cache) {
  std::vector<NavMeshTileInput> out;
  if (tris.empty()) return out;
  const rcConfig cfg = BaseConfig(s);
  const TileSpan span = SpanOf(cfg, verts);
  for (int i = 0; i < span.count(); ++i) {
    // Walks the span row by row: with nx = 4, i = 6 is column 2 of row 1. Since the grid is fixed
    // in the world, a tile keeps its key when the scene grows elsewhere.
    TileInput in = GatherTile(cfg, span.x0 + i % span.nx, span.z0 + i / span.nx, verts, tris, s);
    if (!cache.Contains(in.key)) out.push_back(std::move(in));
  }
  return out;
}

void MakeTile(const NavMeshBuildSettings& s, const NavMeshTileInput& in, NavMeshTileCache& cache) {
  // Asked again here because a build may have stored this tile since MissingTiles listed it.
  if (cache.Contains(in.key)) return;
  // A failed tile is not stored, so a build that needs it tries again and reports the error
  // itself.
  TileData t = BuildTile(BaseConfig(s), in, s);
  // Marked as used by no build yet: the first to go when the cache is full.
  if (!t.error) cache.Put(in.key, std::move(t.data), 0);
  cache.Trim();
}

// Gathers every tile's input, takes what the cache has, builds the rest in parallel, then adds all
// to one mesh in grid order. The cache is touched by the calling thread alone, before and after
// the parallel part.
std::unique_ptr<NavMeshData> BuildTiled(const NavMeshBuildSettings& s,
                                        const std::vector<float>& verts,
                                        const std::vector<int>& tris, int threads,
                                        NavMeshTileCache* cache, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = what;
    return std::unique_ptr<NavMeshData>();
  };
  const rcConfig cfg = BaseConfig(s);
  const float size = kTileCells * cfg.cs;
  const TileSpan span = SpanOf(cfg, verts);
  const int count = span.count();
  // The smallest power of two that holds all tiles: 60 tiles take 6 bits, which leaves 16 of the
  // 22 for polygons, or 65536 a tile.
  int tileBits = 0;
  while ((1 << tileBits) < count) ++tileBits;
  // Leaves at least 8 polygon bits: at most 16384 tiles, then with 256 polygons each.
  if (tileBits > kPolyRefBits - 8) return fail("navigation mesh too large (tiles)");

  std::vector<TileInput> inputs(count);
  for (int i = 0; i < count; ++i)
    inputs[i] = GatherTile(cfg, span.x0 + i % span.nx, span.z0 + i / span.nx, verts, tris, s);
  // Sized in full beforehand, so threads can each write their own element without the vector
  // moving.
  std::vector<TileData> tiles(count);
  const uint64_t generation = cache ? cache->NextGeneration() : 0;
  std::vector<int> toBuild;
  for (int i = 0; i < count; ++i) {
    const auto* hit = cache ? cache->Find(inputs[i].key, generation) : nullptr;
    if (hit) {
      tiles[i].data = *hit;
      tiles[i].fromCache = true;
      // The cache keeps only the bytes, so the polygon count is read back from Detour's header at
      // their start.
      if (!hit->empty())
        tiles[i].polygons = reinterpret_cast<const dtMeshHeader*>(hit->data())->polyCount;
    } else {
      toBuild.push_back(i);
    }
  }
  // Each tile is built alone from its own input: the same mesh whatever the threads.
  ForEachIndex(static_cast<int>(toBuild.size()), std::max(1, threads),
               [&](int k) { tiles[toBuild[k]] = BuildTile(cfg, inputs[toBuild[k]], s); });
  // Runs in tile order after the helpers have ended, so the error reported is that of the first
  // failing tile, whichever thread met it.
  for (int i : toBuild) {
    if (tiles[i].error) return fail(tiles[i].error);
    if (cache) cache->Put(inputs[i].key, tiles[i].data, generation);
  }
  if (cache) cache->Trim();

  auto out = std::make_unique<NavMeshData>();
  out->mesh.reset(dtAllocNavMesh());
  // Origin and tile size must match the grid used in BuildTile, because Detour works out from them
  // which tile a position falls in.
  dtNavMeshParams params{};
  params.orig[0] = kGridX;
  params.orig[2] = kGridZ;
  params.tileWidth = params.tileHeight = size;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (kPolyRefBits - tileBits);
  if (!out->mesh || dtStatusFailed(out->mesh->init(&params))) return fail("navigation mesh");
  for (TileData& t : tiles) {
    if (t.data.empty()) continue;
    if (t.polygons > params.maxPolys) return fail("navigation mesh too large (polygons a tile)");
    // The mesh frees what it is given: a copy of its own.
    auto* data =
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
    std::memcpy(data, t.data.data(), t.data.size());
    // Once added, the tile's memory belongs to the mesh; after a failure it is still ours, hence
    // the dtFree below.
    if (dtStatusFailed(out->mesh->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA,
                                          0, nullptr))) {
      dtFree(data);
      return fail("navigation tile");
    }
    out->polygons += t.polygons;
  }
  if (out->polygons == 0) return fail("nothing walkable");
  // The query keeps a plain pointer to the mesh. NavMeshData declares the mesh first, so the query
  // is destroyed before it.
  out->query.reset(dtAllocNavMeshQuery());
  if (!out->query || dtStatusFailed(out->query->init(out->mesh.get(), 2048)))
    return fail("navigation query");
  out->filter.setIncludeFlags(kWalkableFlag);
  return out;
}

}  // namespace engine::detail
