#pragma once
// NavMeshTiles: a Detour mesh built as square tiles of a grid fixed in the world (tile (0,0)
// has its corner near the origin), each tile voxelised by Recast from only the triangles that
// reach into it and its border. A tile is thus a function of its own input: where a zone's
// ground stands as before, its tiles are the same whatever else was added or taken away
// elsewhere, and a cache hands them back without voxelising (a zone won keeps the surviving
// zone's tiles; only the new front's are built).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/detour/NavMeshData.h"

namespace engine::detail {

/// Tiles of recent builds by their input, up to kMaxTiles (those used longest ago go first).
class NavMeshTileCache {
 public:
  /// The tile data for `key`, or nullptr; a hit is marked as used by the build `generation`.
  const std::vector<unsigned char>* Find(const std::string& key, uint64_t generation);
  void Put(std::string key, std::vector<unsigned char> data, uint64_t generation);
  /// About 4 MiB of a game's small tiles: every zone of a long chain, twice over.
  static constexpr size_t kMaxTiles = 1024;
  /// Drops the tiles used longest ago until at most kMaxTiles are left.
  void Trim();
  /// A number for the next build.
  uint64_t NextGeneration() { return ++generation_; }
  size_t size() const { return tiles_.size(); }
  bool Contains(const std::string& key) const { return tiles_.count(key) != 0; }
  /// Tiles taken from the cache and tiles built, over its life.
  size_t hits() const { return hits_; }
  size_t misses() const { return misses_; }

 private:
  struct Entry {
    std::vector<unsigned char> data;
    uint64_t used = 0;
  };
  std::map<std::string, Entry> tiles_;
  uint64_t generation_ = 0;
  size_t hits_ = 0, misses_ = 0;
};

/// The triangles reaching into one tile's box with its border, copied out (three corners each,
/// in input order): the tile's whole input. With the tile's place and the settings, its key.
struct NavMeshTileInput {
  int tx = 0, tz = 0;
  std::vector<float> verts;
  std::string key;
};

/// The inputs of the tiles of `verts`/`tris` that `cache` lacks, for MakeTile one at a time.
std::vector<NavMeshTileInput> MissingTiles(const NavMeshBuildSettings& s,
                                           const std::vector<float>& verts,
                                           const std::vector<int>& tris, NavMeshTileCache& cache);
/// Builds one tile into `cache` (a Recast failure leaves it out).
void MakeTile(const NavMeshBuildSettings& s, const NavMeshTileInput& in, NavMeshTileCache& cache);

/// The mesh of the triangles `verts`/`tris` (Recast's layout), nullptr and `error` when Recast
/// fails or nothing is walkable. Tiles are built on up to `threads` threads.
std::unique_ptr<NavMeshData> BuildTiled(const NavMeshBuildSettings& s,
                                        const std::vector<float>& verts,
                                        const std::vector<int>& tris, int threads,
                                        NavMeshTileCache* cache, std::string* error);

}  // namespace engine::detail
