#pragma once
// NearestPoly: the library's dtNavMeshQuery::findNearestPoly (the same polygon and the same
// point, bit for bit), looked for in a small box about the centre first. A polygon the small
// box misses lies more than the probe's half width away across, so an answer found in the
// small box well inside that distance is the one the whole box gives; else the whole box is
// searched. Requests of destinations on or near the mesh (nearly all) touch a few polygons
// instead of every polygon within the reach.
#include <recastnavigation/DetourNavMesh.h>

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::detail {

/// Half width (x and z) of the first, small box, world units.
inline constexpr float kNearestProbe = 2.0f;

/// As query.findNearestPoly(center, halfExtents, &filter, ref, nearest): false when no polygon
/// is within `halfExtents` (then `ref` and `nearest` are left as they are). Only reads the
/// mesh: one query object per thread.
bool FindNearestPoly(const dtNavMeshQuery& query, const float* center, const float* halfExtents,
                     const dtQueryFilter& filter, dtPolyRef* ref, float* nearest);

}  // namespace engine::detail
