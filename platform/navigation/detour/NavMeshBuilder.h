#pragma once
// NavMeshBuilder: the walkable triangles of a scene, voxelised by Recast into a Detour mesh.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/detour/NavMeshData.h"
#include "platform/physics/ColliderShape.h"

namespace engine::detail {

class NavMeshBuilder {
 public:
  /// Adds a collider's surface: `shape` placed at the object's world pose.
  void AddShape(const ColliderShape& shape, Vector3 position, Quaternion rotation);
  size_t triangleCount() const { return tris_.size() / 3; }
  /// The same triangles as `other`'s, bit for bit, and the same settings: a build from either
  /// gives the same mesh.
  bool SameInput(const NavMeshBuildSettings& s, const NavMeshBuilder& other,
                 const NavMeshBuildSettings& otherSettings) const;
  /// The mesh, or nullptr (with `error` set) when there is nothing walkable or Recast fails.
  std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& s, std::string* error) const;

 private:
  void AddTriangle(int a, int b, int c, Vector3 inside);
  int AddVertex(Vector3 v);
  std::vector<float> verts_;
  std::vector<int> tris_;
};

}  // namespace engine::detail
