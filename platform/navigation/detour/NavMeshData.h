#pragma once
// NavMeshData: one built Detour navigation mesh and a query object on it. Owning, not copyable.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

namespace engine::detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavMeshData {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
  dtQueryFilter filter;
  int polygons = 0;
  /// A query per worker slot (Workers::ForSlots), for lookups that only read the mesh (no
  /// path searches: they hold few nodes). Made on the calling thread before work is spread.
  std::vector<std::unique_ptr<dtNavMeshQuery, NavMeshDeleter>> slotQueries;

  /// Queries for `slots` slots; false when out of memory.
  bool EnsureSlotQueries(int slots) {
    while (slotQueries.size() < static_cast<size_t>(slots)) {
      std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> q(dtAllocNavMeshQuery());
      if (!q || dtStatusFailed(q->init(mesh.get(), kSlotQueryNodes))) return false;
      slotQueries.push_back(std::move(q));
    }
    return true;
  }
  static constexpr int kSlotQueryNodes = 64;
};

}  // namespace engine::detail
