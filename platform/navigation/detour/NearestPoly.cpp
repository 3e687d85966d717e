#include "platform/navigation/detour/NearestPoly.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>

namespace engine::detail {

namespace {
/// The library's nearest-polygon scoring, operation for operation: a point right above (or
/// below) a polygon scores its height beyond the climb, any other the squared distance; the
/// first polygon met with the lowest score wins.
class Nearest final : public dtPolyQuery {
 public:
  Nearest(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}

  void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3], diff[3];
      bool over = false;
      query_.closestPointOnPoly(refs[i], center_, closest, &over);
      dtVsub(diff, center_, closest);
      float d;
      if (over) {
        d = dtAbs(diff[1]) - tile->header->walkableClimb;
        d = d > 0 ? d * d : 0;
      } else {
        d = dtVlenSqr(diff);
      }
      if (d < score) {
        dtVcopy(point, closest);
        score = d;
        ref = refs[i];
      }
    }
  }

  float score = FLT_MAX;
  dtPolyRef ref = 0;
  float point[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
};
}  // namespace

bool FindNearestPoly(const dtNavMeshQuery& query, const float* center, const float* halfExtents,
                     const dtQueryFilter& filter, dtPolyRef* ref, float* nearest) {
  auto take = [&](const Nearest& found) {
    if (!found.ref) return false;
    *ref = found.ref;
    dtVcopy(nearest, found.point);
    return true;
  };
  const float probe[3] = {std::min(kNearestProbe, halfExtents[0]), halfExtents[1],
                          std::min(kNearestProbe, halfExtents[2])};
  Nearest near(query, center);
  if (dtStatusFailed(query.queryPolygons(center, probe, &filter, &near))) return false;
  if (probe[0] == halfExtents[0] && probe[2] == halfExtents[2]) return take(near);
  // Polygons outside the probe (only ever across it: its height is the whole reach) score
  // above its half width squared; half of that leaves room for rounding.
  if (near.ref && near.score < 0.5f * dtSqr(std::min(probe[0], probe[2]))) return take(near);
  Nearest whole(query, center);
  if (dtStatusFailed(query.queryPolygons(center, halfExtents, &filter, &whole))) return false;
  return take(whole);
}

}  // namespace engine::detail
