#include "platform/navigation/detour/CrowdStepper.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include <cassert>
#include <cstring>

#include "platform/core/Workers.h"
#include "platform/navigation/detour/AvoidanceSampler.h"
#include "platform/navigation/detour/NearestPoly.h"
#include "platform/navigation/detour/NeighbourGrid.h"

namespace engine::detail {

// The update's first phases work on state the library keeps private (the path requests and
// their queue). They are called through pointers to the library's own member functions, taken
// in an explicit instantiation, where access is not checked: the library stays as it is.
namespace crowd_library {
using RequestPhase = void (dtCrowd::*)(const float);
using Replan = bool (dtCrowd::*)(const int, dtPolyRef, const float*);

template <class Tag, typename Tag::type Member>
struct Expose {
  friend typename Tag::type Get(Tag) { return Member; }
};
struct RequestMoveTargetReplan {
  using type = Replan;
  friend type Get(RequestMoveTargetReplan);
};
struct UpdateMoveRequest {
  using type = RequestPhase;
  friend type Get(UpdateMoveRequest);
};
template struct Expose<RequestMoveTargetReplan, &dtCrowd::requestMoveTargetReplan>;
template struct Expose<UpdateMoveRequest, &dtCrowd::updateMoveRequest>;
}  // namespace crowd_library

namespace {
// As the library's crowd sets up its own query and sampler, and checks its paths.
constexpr int kQueryNodes = 512;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCheckLookAhead = 10;
constexpr float kTargetReplanDelay = 1.0f;  // seconds
constexpr float kTopologyWait = 0.5f;       // seconds between a path's topology optimisations

bool Walking(const dtCrowdAgent& ag) { return ag.state == DT_CROWDAGENT_STATE_WALKING; }
bool FollowsPath(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
         ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// The helpers below are the library's crowd helpers, operation for operation, so that the
// floating point results are the same.

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (!ag.ncorners) return range;
  const bool endOfPath = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  if (endOfPath) return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
  return range;
}

void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const float* p0 = &ag.cornerVerts[0];
  const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
  float dir0[3], dir1[3];
  dtVsub(dir0, p0, ag.npos);
  dtVsub(dir1, p1, ag.npos);
  dir0[1] = 0;
  dir1[1] = 0;
  const float len0 = dtVlen(dir0);
  const float len1 = dtVlen(dir1);
  if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
  dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

void Integrate(dtCrowdAgent& ag, float dt) {
  // The library's stand-in for a dynamic limit: the velocity turns at most maxAcceleration.
  const float maxDelta = ag.params.maxAcceleration * dt;
  float dv[3];
  dtVsub(dv, ag.nvel, ag.vel);
  const float ds = dtVlen(dv);
  if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
  dtVadd(ag.vel, ag.vel, dv);
  if (dtVlen(ag.vel) > 0.0001f)
    dtVmad(ag.npos, ag.npos, ag.vel, dt);
  else
    dtVset(ag.vel, 0, 0, 0);
}
}  // namespace

struct CrowdStepper::Scratch {
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  AvoidanceSampler avoid;
  int slot = 0;  // the Workers slot it serves
  ~Scratch() { dtFreeNavMeshQuery(query); }
};

void CrowdStepper::ScratchDeleter::operator()(Scratch* s) const { delete s; }

int CrowdStepper::Longest::Of(const std::vector<Longest>& bySlot) {
  Longest best;
  for (const Longest& l : bySlot)
    if (l.index >= 0 &&
        (best.index < 0 || l.time > best.time || (l.time == best.time && l.index < best.index)))
      best = l;
  return best.index;
}

CrowdStepper::CrowdStepper(dtCrowd& crowd, const dtNavMesh& mesh)
    : crowd_(crowd), mesh_(mesh), grid_(std::make_unique<NeighbourGrid>()) {}
CrowdStepper::~CrowdStepper() = default;

CrowdStepper::Scratch& CrowdStepper::ScratchFor(int slot) { return *scratch_[slot]; }

template <class Fn>
void CrowdStepper::EachAgent(Fn&& fn) {
  if (agents_.size() < kSpreadFrom) {
    for (dtCrowdAgent* ag : agents_) fn(*ag, ScratchFor(0));
    return;
  }
  Workers::ForSlots(
      agents_.size(), [&](size_t i, int slot) { fn(*agents_[i], ScratchFor(slot)); }, kChunk);
}

void CrowdStepper::Update(float dt) {
  assert(dt > 0);
  const int slots = Workers::Threads();
  while (scratch_.size() < static_cast<size_t>(slots)) {
    std::unique_ptr<Scratch, ScratchDeleter> s(new Scratch);
    bool ready = s->query && dtStatusSucceed(s->query->init(&mesh_, kQueryNodes));
    assert(ready && "out of memory for the crowd's scratch");
    if (!ready) return;
    s->slot = static_cast<int>(scratch_.size());
    scratch_.push_back(std::move(s));
  }
  agents_.resize(static_cast<size_t>(crowd_.getAgentCount()));
  agents_.resize(
      static_cast<size_t>(crowd_.getActiveAgents(agents_.data(), crowd_.getAgentCount())));
  dtCrowdAgent** agents = agents_.data();
  const int count = static_cast<int>(agents_.size());
  const dtCrowdAgent* base = crowd_.getEditableAgent(0);
  const size_t crowdSlots = static_cast<size_t>(crowd_.getAgentCount());
  // The paths checked per agent; the replans asked for in order. Each agent is placed in the
  // proximity grid as it is checked: nothing after the check moves it before the grid is read.
  replan_.assign(crowdSlots, 0);
  activeIndex_.assign(crowdSlots, -1);
  for (int i = 0; i < count; ++i) activeIndex_[agents[i] - base] = i;
  const dtProximityGrid& grid = *crowd_.getGrid();
  grid_->Begin(count, grid.getCellSize(), slots);
  EachAgent([&](dtCrowdAgent& ag, Scratch& s) {
    CheckPath(ag, s, dt);
    grid_->Place(activeIndex_[&ag - base], ag, s.slot);
  });
  for (dtCrowdAgent* ag : agents_)
    if (const int i = static_cast<int>(ag - base); replan_[i])
      (crowd_.*Get(crowd_library::RequestMoveTargetReplan{}))(i, ag->targetRef, ag->targetPos);
  // The path requests and their queue, on this thread, the library's own.
  (crowd_.*Get(crowd_library::UpdateMoveRequest{}))(dt);
  // The proximity grid: a flat one, or where that would not be the library's, the crowd's own.
  // Only read from here on.
  flatGrid_ = grid_->Finish(crowd_.getAgentCount() * 4);
  if (!flatGrid_) {
    dtProximityGrid& library = *const_cast<dtProximityGrid*>(&grid);
    library.clear();
    for (int i = 0; i < count; ++i) {
      const float* p = agents[i]->npos;
      const float r = agents[i]->params.radius;
      library.addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
  }
  // Per agent from here. Each pass reads of the other agents only what earlier passes wrote,
  // or what they kept aside before writing over it: the velocities are chosen from the
  // poses before any agent moves, each push from the positions after the push before.
  before_.resize(crowdSlots);
  for (auto& at : at_) at.resize(crowdSlots);
  // The topology optimisation as the library's: each agent's wait counted, then the path of
  // the one that waited longest optimised (by its own thread, before it senses).
  longest_.assign(static_cast<size_t>(slots), Longest{});
  auto wait = [&](dtCrowdAgent& ag, Scratch& s) {
    if (!Walking(ag) || !FollowsPath(ag) || !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
      return;
    ag.topologyOptTime += dt;
    if (ag.topologyOptTime < kTopologyWait) return;
    Longest& l = longest_[static_cast<size_t>(s.slot)];
    const int i = activeIndex_[&ag - base];
    if (l.index < 0 || ag.topologyOptTime > l.time || (ag.topologyOptTime == l.time && i < l.index))
      l = {ag.topologyOptTime, i};
  };
  auto sense = [&](dtCrowdAgent& ag, Scratch& s) {
    if (activeIndex_[&ag - base] == Longest::Of(longest_)) {
      ag.corridor.optimizePathTopology(s.query, crowd_.getFilter(ag.params.queryFilterType));
      ag.topologyOptTime = 0;
    }
    Sense(ag, s);
    Steer(ag);
    Pose& p = before_[static_cast<size_t>(&ag - base)];
    dtVcopy(p.pos, ag.npos);
    dtVcopy(p.vel, ag.vel);
    dtVcopy(p.dvel, ag.dvel);
    p.radius = ag.params.radius;
  };
  auto avoid = [&](dtCrowdAgent& ag, Scratch& s) {
    const size_t i = static_cast<size_t>(&ag - base);
    if (Walking(ag)) {
      Avoid(ag, s);
      Integrate(ag, dt);
    } else {
      dtVcopy(at_[1][i].p, ag.npos);  // stands through the pushes
    }
    dtVcopy(at_[0][i].p, ag.npos);
  };
  auto push = [&](int iter) {
    return [this, iter, base](dtCrowdAgent& ag, Scratch& s) {
      if (!Walking(ag)) return;
      const Point* from = at_[iter % 2].data();
      Point* to = at_[(iter + 1) % 2].data();
      Push(ag, from);
      const size_t i = static_cast<size_t>(&ag - base);
      dtVadd(ag.npos, from[i].p, ag.disp);
      dtVcopy(to[i].p, ag.npos);
      if (iter == kCollisionIterations - 1) Settle(ag, s);
    };
  };
  // Each pass a call of its own: in one ForPasses call, a thread that finds the others still
  // busy at a barrier leaves the call, and the passes after it run with fewer threads.
  EachAgent(wait);
  EachAgent(sense);
  EachAgent(avoid);
  for (int iter = 0; iter < kCollisionIterations; ++iter) EachAgent(push(iter));
}

void CrowdStepper::CheckPath(dtCrowdAgent& ag, Scratch& s, float dt) {
  if (!Walking(ag)) return;
  ag.targetReplanTime += dt;
  const dtQueryFilter* filter = crowd_.getFilter(ag.params.queryFilterType);
  const float* reach = crowd_.getQueryHalfExtents();
  bool replan = false;
  float agentPos[3];
  dtPolyRef agentRef = ag.corridor.getFirstPoly();
  dtVcopy(agentPos, ag.npos);
  if (!s.query->isValidPolyRef(agentRef, filter)) {
    // Its polygon is gone: onto the nearest one, or out of the crowd's moves.
    float nearest[3];
    dtVcopy(nearest, agentPos);
    agentRef = 0;
    FindNearestPoly(*s.query, ag.npos, reach, *filter, &agentRef, nearest);
    dtVcopy(agentPos, nearest);
    if (!agentRef) {
      ag.corridor.reset(0, agentPos);
      ag.partial = false;
      ag.boundary.reset();
      ag.state = DT_CROWDAGENT_STATE_INVALID;
      return;
    }
    ag.corridor.fixPathStart(agentRef, agentPos);
    ag.boundary.reset();
    dtVcopy(ag.npos, agentPos);
    replan = true;
  }
  if (!FollowsPath(ag)) return;
  if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
    if (!s.query->isValidPolyRef(ag.targetRef, filter)) {
      float nearest[3];
      dtVcopy(nearest, ag.targetPos);
      ag.targetRef = 0;
      FindNearestPoly(*s.query, ag.targetPos, reach, *filter, &ag.targetRef, nearest);
      dtVcopy(ag.targetPos, nearest);
      replan = true;
    }
    if (!ag.targetRef) {
      // The destination is gone too: the request fails.
      ag.corridor.reset(agentRef, agentPos);
      ag.partial = false;
      ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    }
  }
  if (!ag.corridor.isValid(kCheckLookAhead, s.query, filter)) replan = true;
  // Near the end of a path that stops short of the destination's polygon.
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kTargetReplanDelay &&
      ag.corridor.getPathCount() < kCheckLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
    replan = true;
  if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE)
    replan_[static_cast<size_t>(&ag - crowd_.getEditableAgent(0))] = 1;
}

void CrowdStepper::Sense(dtCrowdAgent& ag, Scratch& s) {
  if (!Walking(ag)) return;
  const dtQueryFilter* filter = crowd_.getFilter(ag.params.queryFilterType);
  // The walls near the agent, again once it has moved a quarter of its query range or they
  // are no longer valid.
  const float updateThr = ag.params.collisionQueryRange * 0.25f;
  if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(updateThr) ||
      !ag.boundary.isValid(s.query, filter)) {
    ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, s.query,
                       filter);
  }
  // The agents about it: the first found in the grid, then the nearest of those.
  constexpr int kMaxIds = 32;
  unsigned short ids[kMaxIds];
  const float* p = ag.npos;
  const float range = ag.params.collisionQueryRange;
  const int nids =
      flatGrid_ ? grid_->Query(p[0] - range, p[2] - range, p[0] + range, p[2] + range, ids, kMaxIds)
                : crowd_.getGrid()->queryItems(p[0] - range, p[2] - range, p[0] + range,
                                               p[2] + range, ids, kMaxIds);
  const dtCrowdAgent* base = crowd_.getEditableAgent(0);
  ag.nneis = grid_->Pick(p, ag.params.height, range, activeIndex_[&ag - base], ids, nids, ag.neis,
                         DT_CROWDAGENT_MAX_NEIGHBOURS);
  for (int j = 0; j < ag.nneis; ++j)
    ag.neis[j].idx = static_cast<int>(agents_[ag.neis[j].idx] - base);
  if (!FollowsPath(ag)) return;
  // The corners to steer to; a shortcut when the corner after the next is in sight.
  ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                        DT_CROWDAGENT_MAX_CORNERS, s.query, filter);
  if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
    const float* target = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, s.query, filter);
  }
  assert((ag.ncorners == 0 ||
          !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) &&
         "an off-mesh link on the path: the stepper does not take them");
}

void CrowdStepper::Steer(dtCrowdAgent& ag) {
  if (!Walking(ag) || ag.targetState == DT_CROWDAGENT_TARGET_NONE) return;
  float dvel[3] = {0, 0, 0};
  if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    dtVcopy(dvel, ag.targetPos);
    ag.desiredSpeed = dtVlen(ag.targetPos);
  } else {
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
      SmoothSteerDirection(ag, dvel);
    else
      StraightSteerDirection(ag, dvel);
    // Slows down near the end of the path.
    const float slowDownRadius = ag.params.radius * 2;
    const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
  }
  if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
    const dtCrowdAgent* base = crowd_.getEditableAgent(0);
    const float separationDist = ag.params.collisionQueryRange;
    const float invSeparationDist = 1.0f / separationDist;
    const float separationWeight = ag.params.separationWeight;
    float w = 0;
    float disp[3] = {0, 0, 0};
    for (int j = 0; j < ag.nneis; ++j) {
      const dtCrowdAgent* nei = &base[ag.neis[j].idx];
      float diff[3];
      dtVsub(diff, ag.npos, nei->npos);
      diff[1] = 0;
      const float distSqr = dtVlenSqr(diff);
      if (distSqr < 0.00001f) continue;
      if (distSqr > dtSqr(separationDist)) continue;
      const float dist = dtMathSqrtf(distSqr);
      const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
      dtVmad(disp, disp, diff, weight / dist);
      w += 1.0f;
    }
    if (w > 0.0001f) {
      dtVmad(dvel, dvel, disp, 1.0f / w);
      // No faster than the desired speed.
      const float speedSqr = dtVlenSqr(dvel);
      const float desiredSqr = dtSqr(ag.desiredSpeed);
      if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
    }
  }
  dtVcopy(ag.dvel, dvel);
}

void CrowdStepper::Avoid(dtCrowdAgent& ag, Scratch& s) {
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
    dtVcopy(ag.nvel, ag.dvel);
    return;
  }
  AvoidanceSampler& q = s.avoid;
  q.Reset();
  for (int j = 0; j < ag.nneis; ++j) {
    const Pose& nei = before_[static_cast<size_t>(ag.neis[j].idx)];
    q.AddCircle(nei.pos, nei.radius, nei.vel, nei.dvel);
  }
  // Walls on the agent's side only.
  for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
    const float* seg = ag.boundary.getSegment(j);
    if (dtTriArea2D(ag.npos, seg, seg + 3) < 0.0f) continue;
    q.AddSegment(seg, seg + 3);
  }
  q.SampleAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                   *crowd_.getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType));
}

void CrowdStepper::Push(dtCrowdAgent& ag, const Point* at) {
  const int idx0 = static_cast<int>(&ag - crowd_.getEditableAgent(0));
  const float* pos = at[idx0].p;
  dtVset(ag.disp, 0, 0, 0);
  float w = 0;
  for (int j = 0; j < ag.nneis; ++j) {
    const int idx1 = ag.neis[j].idx;
    const float neiRadius = before_[static_cast<size_t>(idx1)].radius;
    float diff[3];
    dtVsub(diff, pos, at[idx1].p);
    diff[1] = 0;
    float dist = dtVlenSqr(diff);
    if (dist > dtSqr(ag.params.radius + neiRadius)) continue;
    dist = dtMathSqrtf(dist);
    float pen = (ag.params.radius + neiRadius) - dist;
    if (dist < 0.0001f) {
      // On top of each other: apart in diverging directions.
      if (idx0 > idx1)
        dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
      else
        dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
      pen = 0.01f;
    } else {
      pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
    }
    dtVmad(ag.disp, ag.disp, diff, pen);
    w += 1.0f;
  }
  if (w > 0.0001f) {
    const float iw = 1.0f / w;
    dtVscale(ag.disp, ag.disp, iw);
  }
}

void CrowdStepper::Settle(dtCrowdAgent& ag, Scratch& s) {
  // Back onto the mesh along the corridor.
  const dtQueryFilter* filter = crowd_.getFilter(ag.params.queryFilterType);
  ag.corridor.movePosition(ag.npos, s.query, filter);
  dtVcopy(ag.npos, ag.corridor.getPos());
  // Without a path the corridor is cut to the polygon the agent stands on.
  if (!FollowsPath(ag)) {
    ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    ag.partial = false;
  }
}

}  // namespace engine::detail
