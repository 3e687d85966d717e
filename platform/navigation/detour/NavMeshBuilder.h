#pragma once
// NavMeshBuilder: the walkable triangles of a scene, voxelised by Recast into a tiled Detour
// mesh.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/detour/NavMeshData.h"
#include "platform/physics/ColliderShape.h"

namespace engine::detail {

class NavMeshTileCache;

class NavMeshBuilder {
 public:
  /// Adds a collider's surface: `shape` placed at the object's world pose.
  void AddShape(const ColliderShape& shape, Vector3 position, Quaternion rotation);
  size_t triangleCount() const { return tris_.size() / 3; }
  /// Recast's layout: x, y, z per vertex; three vertex indices per triangle.
  const std::vector<float>& verts() const { return verts_; }
  const std::vector<int>& tris() const { return tris_; }
  /// The same triangles as `other`'s, bit for bit, and the same settings: a build from either
  /// gives the same mesh.
  bool SameInput(const NavMeshBuildSettings& s, const NavMeshBuilder& other,
                 const NavMeshBuildSettings& otherSettings) const;
  /// The mesh, or nullptr (with `error` set) when there is nothing walkable or Recast fails.
  /// Built in square tiles of a world-fixed grid (NavMeshTiles.h), spread over `threads`
  /// threads (this one among them): the mesh is the same for any count. Tiles whose input is
  /// in `cache` (if given) are taken from it; a cache serves one thread at a time.
  std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& s, std::string* error,
                                     int threads = 1, NavMeshTileCache* cache = nullptr) const;

 private:
  void AddTriangle(int a, int b, int c, Vector3 inside);
  int AddVertex(Vector3 v);
  std::vector<float> verts_;
  std::vector<int> tris_;
};

}  // namespace engine::detail
