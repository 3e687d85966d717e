#include "platform/navigation/NavigationSystem.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <deque>
#include <future>

#include "platform/core/FramePhases.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Workers.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/detour/CrowdStepper.h"
#include "platform/navigation/detour/NavMeshBuildWorker.h"
#include "platform/navigation/detour/NavMeshBuilder.h"
#include "platform/navigation/detour/NearestPoly.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using detail::NavMeshData;

namespace {
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// How far from the mesh an agent may stand and still join it (or be warped onto it).
constexpr float kJoinReachSide = 2.0f;
// How far a destination may lie from the mesh and still be walked to.
const Vector3 kDestinationReach(50, 50, 50);
// Crowd limit on an agent's radius: avoidance cost grows with it.
constexpr float kMaxAgentRadius = 8.0f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::min(a.radius, kMaxAgentRadius);
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.isStopped ? 0 : a.speed;
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_SEPARATION;
  // Crowd slots 0..3 hold the low..high settings (SetAvoidanceLevels).
  int level = static_cast<int>(a.obstacleAvoidanceType);
  if (level > 0) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(level - 1);
  }
  return p;
}

/// The crowd's sampling for each quality level above none (adaptive sampling: directions,
/// rings, refinements); the rest as the library's defaults.
void SetAvoidanceLevels(dtCrowd& crowd) {
  static constexpr unsigned char kLevels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(i);
    p.adaptiveDivs = kLevels[i][0];
    p.adaptiveRings = kLevels[i][1];
    p.adaptiveDepth = kLevels[i][2];
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

/// Walkable now, or (`orLater`) once its object is switched on.
bool Walkable(const Collider& c, int mask, bool orLater = false) {
  if (c.isTrigger || !(orLater ? c.enabled() : c.isActiveAndEnabled())) return false;
  // An agent's own body is no ground: it would cut a hole where the agent stands.
  if (c.GetComponent<NavMeshAgent>()) return false;
  if (!LayerMask::Contains(mask, c.gameObject().layer())) return false;
  const Rigidbody* rb = c.attachedRigidbody();
  return !rb || rb->isKinematic;
}
}  // namespace

namespace {
/// One build on its way: at the end of frame `due` its mesh goes live.
struct PendingBuild {
  long long due = 0;
  std::shared_ptr<const detail::NavMeshBuilder> input;
  NavMeshBuildSettings settings;
  /// The same input as the mesh before it: nothing is built, that mesh is kept.
  bool reuse = false;
  std::future<detail::NavMeshBuildResult> result;  // on the worker
  detail::NavMeshBuildResult made;                 // built in place (no hand-over delay)
};
}  // namespace

struct NavigationSystem::Impl {
  World& world;
  std::unique_ptr<NavMeshData> mesh;
  // The last mesh made and what it was made from. A scene unload keeps it aside, unused, so
  // that a reloaded scene standing as before takes it again instead of building.
  std::unique_ptr<NavMeshData> spare;
  // What the mesh (or the spare) was made from.
  std::shared_ptr<const detail::NavMeshBuilder> madeFrom;
  NavMeshBuildSettings madeWith;
  // Builds asked for and not handed over yet, oldest first.
  std::deque<PendingBuild> pending;
  int handOverFrames = kDefaultHandOverFrames;
  long long frame = 0;      // frames ended (EndFrame calls)
  bool speculated = false;  // this scene's later grounds handed to the worker
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  // Updates `crowd`; made and dropped with it (and so declared after it).
  std::unique_ptr<detail::CrowdStepper> stepper;
  bool libraryUpdate = false;  // UseLibraryCrowdUpdate
  int capacity = 0;
  float crowdRadius = 0;
  std::vector<NavMeshSurface*> surfaces;
  std::vector<NavMeshAgent*> agents;  // in the order they were enabled
  bool buildPending = false;
  // The move step's per-agent results, indexed as `agents`, merged in that order.
  std::vector<unsigned char> marks;
  struct Found {
    dtPolyRef ref = 0;
    Vector3 at;
  };
  std::vector<Found> found;
  bool nested = false;  // some agent has a parent: outside moves and writes go in order
  int requests = 0;
  int builds = 0;
  int made = 0;

  // Last: joined first, while the builds it may still run have their inputs.
  detail::NavMeshBuildWorker worker;

  explicit Impl(World& w) : world(w) {}

  void StartBuild();
  /// The walkable triangles of the scene; `orLater` counts switched-off objects too.
  std::shared_ptr<detail::NavMeshBuilder> Gather(int mask, bool orLater);
  void HandOver(PendingBuild& b);
  void MakeCrowd(int capacity, float radius);
  void DropCrowd();
  void EnsureCrowd();
  int NeededCapacity() const;
  float NeededRadius() const;
  bool Join(NavMeshAgent& a, Vector3 at);
  void Leave(NavMeshAgent& a);
  void Apply(NavMeshAgent& a);
  void Request(NavMeshAgent& a, const Found& f);
  /// True when the agent came within its stopping distance: its crowd target is to be reset.
  bool Write(NavMeshAgent& a, float dt);
  bool Nearest(Vector3 p, Vector3 reach, dtPolyRef* ref, Vector3* out,
               const dtNavMeshQuery* query = nullptr) const;

  // The move step (AfterUpdate) around the crowd's update.
  /// fn(i, slot) for every agent, over the workers when `spread`.
  template <class Fn>
  void EachAgent(bool spread, Fn&& fn);
  /// fn...(i, slot) for every agent, one after the other (as EachAgent), in one hand-off.
  template <class... Fn>
  void InPasses(bool spread, Fn&&... fn);
  /// Outside moves (re)join, new settings and destinations go to the crowd; the crowd is made
  /// again first if it has grown too small or an agent too wide for it. False: no crowd.
  bool Prepare(bool spread);
  /// Agent i's new settings to the crowd and its destination's nearest point looked up (with
  /// the Workers slot's query, or the mesh's own for -1), for the requests.
  void Send(size_t i, int slot);
  /// Positions, velocities and turns written back; stopping distances kept.
  void WriteBack(float dt, bool spread);
};

// ---------------------------------------------------------------- mesh

bool NavigationSystem::Impl::Nearest(Vector3 p, Vector3 reach, dtPolyRef* ref, Vector3* out,
                                     const dtNavMeshQuery* query) const {
  if (!mesh) return false;
  float pos[3] = {p.x, p.y, p.z}, ext[3] = {reach.x, reach.y, reach.z}, nearest[3];
  dtPolyRef r = 0;
  if (!detail::FindNearestPoly(query ? *query : *mesh->query, pos, ext, mesh->filter, &r, nearest))
    return false;
  if (ref) *ref = r;
  if (out) *out = V(nearest);
  return true;
}

void NavigationSystem::Impl::StartBuild() {
  buildPending = false;
  ++builds;
  int mask = 0;
  for (NavMeshSurface* s : surfaces) mask |= s->layerMask.value;
  PendingBuild b;
  b.due = frame + handOverFrames;
  b.settings = surfaces.empty() ? NavMeshBuildSettings{} : surfaces[0]->settings;
  auto input = Gather(mask, false);
  // Compared with what the mesh live at the hand-over will have been made from.
  const PendingBuild* before = pending.empty() ? nullptr : &pending.back();
  const auto& lastInput = before ? before->input : madeFrom;
  const NavMeshBuildSettings& lastSettings = before ? before->settings : madeWith;
  bool lastExists = before || mesh || spare;
  if (lastExists && lastInput && input->SameInput(b.settings, *lastInput, lastSettings)) {
    // Recast gives the same mesh for the same triangles: the rebuild keeps the mesh it has.
    b.reuse = true;
    b.input = lastInput;
  } else {
    ++made;
    b.input = std::move(input);
    if (handOverFrames == 0)
      b.made = worker.BuildHere(*b.input, b.settings, Workers::Threads());
    else
      b.result = worker.Start(b.input, b.settings, Workers::Threads());
  }
  pending.push_back(std::move(b));
  if (!speculated && handOverFrames > 0) {
    // The tiles of every ground the scene may switch on later (zones not reached yet),
    // made on the worker while no build waits: a later build whose tiles stand as they
    // stood here takes them from the cache.
    speculated = true;
    worker.Prefill(Gather(mask, true), pending.back().settings);
  }
}

std::shared_ptr<detail::NavMeshBuilder> NavigationSystem::Impl::Gather(int mask, bool orLater) {
  auto input = std::make_shared<detail::NavMeshBuilder>();
  for (Transform* root : world.roots())
    for (Collider* c : root->gameObject().GetComponentsInChildren<Collider>(orLater))
      if (Walkable(*c, mask, orLater)) {
        Transform& t = c->transform();
        input->AddShape(c->WorldShape(), t.position(), t.rotation());
      }
  return input;
}

void NavigationSystem::Impl::HandOver(PendingBuild& b) {
  if (b.reuse) {
    if (!mesh) mesh = std::move(spare);
  } else {
    // Waits here if the worker is late: the hand-over frame is fixed, the wait is not.
    detail::NavMeshBuildResult r = b.result.valid() ? b.result.get() : std::move(b.made);
    mesh = std::move(r.mesh);
    spare.reset();
    if (!mesh) Log::Warn("navigation mesh not built: {}", r.error);
    madeFrom = b.input;
    madeWith = b.settings;
  }
  // The crowd starts again all the same, as after any build, and every agent is re-added.
  for (NavMeshAgent* a : agents) Leave(*a);
  DropCrowd();
  if (mesh) MakeCrowd(NeededCapacity(), NeededRadius());
}

void NavigationSystem::Impl::MakeCrowd(int cap, float radius) {
  for (NavMeshAgent* a : agents) Leave(*a);
  DropCrowd();
  crowd.reset(dtAllocCrowd());
  capacity = cap;
  crowdRadius = radius;
  if (!crowd->init(capacity, crowdRadius, mesh->mesh.get())) {
    Log::Error("navigation crowd could not start ({} agents)", capacity);
    crowd.reset();
    return;
  }
  SetAvoidanceLevels(*crowd);
  stepper = std::make_unique<detail::CrowdStepper>(*crowd, *mesh->mesh);
  for (NavMeshAgent* a : agents) Join(*a, a->transform().position());
}

void NavigationSystem::Impl::DropCrowd() {
  stepper.reset();
  crowd.reset();
}

int NavigationSystem::Impl::NeededCapacity() const {
  // Room for the next wave: grow by half again over what is needed now.
  int cap = std::max(capacity, 64);
  while (cap < static_cast<int>(agents.size())) cap = cap * 3 / 2;
  return cap;
}

float NavigationSystem::Impl::NeededRadius() const {
  float radius = std::max(crowdRadius, 1.0f);
  for (NavMeshAgent* a : agents) radius = std::max(radius, std::min(a->radius, kMaxAgentRadius));
  return radius;
}

void NavigationSystem::Impl::EnsureCrowd() {
  int cap = NeededCapacity();
  float radius = NeededRadius();
  if (cap != capacity || radius > crowdRadius) MakeCrowd(cap, radius);
}

// ---------------------------------------------------------------- agents

bool NavigationSystem::Impl::Join(NavMeshAgent& a, Vector3 at) {
  if (!crowd) return false;
  Vector3 reach(kJoinReachSide + a.radius, a.height + 1.0f, kJoinReachSide + a.radius);
  Vector3 onMesh;
  if (!Nearest(at, reach, nullptr, &onMesh)) return false;
  dtCrowdAgentParams p = ParamsOf(a);
  float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  int idx = crowd->addAgent(pos, &p);
  if (idx < 0) return false;
  a.crowdIndex_ = idx;
  a.appliedSpeed_ = p.maxSpeed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  a.appliedAvoidance_ = static_cast<int>(a.obstacleAvoidanceType);
  a.transform().SetPosition(onMesh);
  a.lastWritten_ = a.transform().position();
  a.requestPending_ = a.wantsPath_;
  return true;
}

void NavigationSystem::Impl::Leave(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  if (crowd) crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.velocity_ = Vector3::zero();
  a.hasPath_ = false;
  a.holding_ = false;
  a.requestPending_ = a.wantsPath_;
}

void NavigationSystem::Impl::Apply(NavMeshAgent& a) {
  float speed = a.isStopped ? 0 : a.speed;
  int avoidance = static_cast<int>(a.obstacleAvoidanceType);
  if (speed == a.appliedSpeed_ && a.acceleration == a.appliedAcceleration_ &&
      a.radius == a.appliedRadius_ && a.height == a.appliedHeight_ &&
      avoidance == a.appliedAvoidance_)
    return;
  dtCrowdAgentParams p = ParamsOf(a);
  crowd->updateAgentParameters(a.crowdIndex_, &p);
  if (a.isStopped && a.appliedSpeed_ != 0) {
    // Stopping is at once, not a braking distance.
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    std::fill(ag->vel, ag->vel + 3, 0.0f);
    std::fill(ag->dvel, ag->dvel + 3, 0.0f);
    std::fill(ag->nvel, ag->nvel + 3, 0.0f);
  }
  a.appliedSpeed_ = speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  a.appliedAvoidance_ = avoidance;
}

void NavigationSystem::Impl::Request(NavMeshAgent& a, const Found& f) {
  a.requestPending_ = false;
  if (!f.ref) {
    // Nothing to walk to on this mesh; tried again after the next rebuild.
    a.hasPath_ = false;
    return;
  }
  float pos[3] = {f.at.x, f.at.y, f.at.z};
  crowd->requestMoveTarget(a.crowdIndex_, f.ref, pos);
  a.target_ = f.at;
  a.hasPath_ = true;
  a.holding_ = false;
}

namespace {
float RemainingDistance(const dtCrowdAgent& ag, Vector3 target, bool holding) {
  Vector3 from = V(ag.npos);
  if (holding || ag.ncorners == 0) return Vector3::Distance(from, target);
  float d = 0;
  for (int i = 0; i < ag.ncorners; ++i) {
    Vector3 c = V(&ag.cornerVerts[i * 3]);
    d += Vector3::Distance(from, c);
    from = c;
  }
  // Beyond the corners the crowd looks ahead to, the rest is taken as a straight line.
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    d += Vector3::Distance(from, target);
  return d;
}
}  // namespace

bool NavigationSystem::Impl::Write(NavMeshAgent& a, float dt) {
  const dtCrowdAgent& ag = *crowd->getAgent(a.crowdIndex_);
  Transform& t = a.transform();
  t.SetPosition(V(ag.npos));
  a.lastWritten_ = t.position();
  a.velocity_ = V(ag.vel);
  if (a.updateRotation) {
    Vector3 flat(a.velocity_.x, 0, a.velocity_.z);
    if (flat.sqrMagnitude() > 1e-4f)
      t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat),
                                              a.angularSpeed * dt));
  }
  a.remaining_ = a.hasPath_ ? RemainingDistance(ag, a.target_, a.holding_) : 0;
  if (!a.hasPath_ || a.stoppingDistance <= 0) return false;
  // Braking starts early enough to come to rest at the stopping distance.
  float braking = a.velocity_.sqrMagnitude() / (2.0f * std::max(a.acceleration, 0.01f));
  if (!a.holding_ && a.remaining_ <= a.stoppingDistance + braking) {
    a.holding_ = true;
    return true;
  }
  if (a.holding_ && a.velocity_.sqrMagnitude() < 1e-4f &&
      a.remaining_ > a.stoppingDistance + a.radius)
    a.requestPending_ = true;  // pushed away: walk back into range
  return false;
}

// ---------------------------------------------------------------- the move step

namespace {
enum Mark : unsigned char { kMoved = 1, kRequest = 2, kHold = 4 };
}  // namespace

template <class... Fn>
void NavigationSystem::Impl::InPasses(bool spread, Fn&&... fn) {
  if (!spread) {
    (..., [&] {
      for (size_t i = 0; i < agents.size(); ++i) fn(i, 0);
    }());
    return;
  }
  const Workers::SlotFn passes[] = {fn...};
  Workers::ForPasses(agents.size(), passes, detail::CrowdStepper::kChunk);
}

template <class Fn>
void NavigationSystem::Impl::EachAgent(bool spread, Fn&& fn) {
  if (!spread) {
    for (size_t i = 0; i < agents.size(); ++i) fn(i, 0);
    return;
  }
  Workers::ForSlots(
      agents.size(), [&](size_t i, int slot) { fn(i, slot); }, detail::CrowdStepper::kChunk);
}

bool NavigationSystem::Impl::Prepare(bool spread) {
  const size_t n = agents.size();
  marks.assign(n, 0);
  found.resize(n);
  const bool queries = spread && mesh->EnsureSlotQueries(Workers::Threads());
  assert((queries || !spread) && "out of memory for the navigation queries");
  // Each agent looked at: moved from outside, below another, wider than the crowd allows.
  // Those that stay where they were have their settings and destinations sent on at once,
  // unless the crowd must be made again or some agent has a parent: then all wait.
  const bool regrow = NeededCapacity() != capacity || crowdRadius < 1.0f;
  std::atomic<bool> parented{false}, wider{false};
  auto look = [&](size_t i, int) {
    const NavMeshAgent& a = *agents[i];
    const Transform& t = a.transform();
    if (t.parent()) parented.store(true, std::memory_order_relaxed);
    if (std::min(a.radius, kMaxAgentRadius) > crowdRadius)
      wider.store(true, std::memory_order_relaxed);
    if (a.crowdIndex_ < 0 || t.position() != a.lastWritten_) marks[i] = kMoved;
  };
  auto early = [&](size_t i, int slot) {
    if (regrow || wider.load(std::memory_order_relaxed) ||
        parented.load(std::memory_order_relaxed) || marks[i])
      return;
    Send(i, queries ? slot : -1);
  };
  InPasses(spread, look, early);
  nested = parented.load();
  const bool remade = regrow || wider.load();
  if (remade) {
    EnsureCrowd();
    if (!crowd) return false;
  }
  // Joining takes crowd slots: in order. An agent below another moves when that one joins,
  // so with parents (or a crowd made again) each agent is looked at only after the ones
  // before it have joined.
  const bool all = remade || nested;
  size_t joined = 0;
  for (size_t i = 0; i < n; ++i) {
    NavMeshAgent& a = *agents[i];
    if (all)
      marks[i] = a.crowdIndex_ < 0 || a.transform().position() != a.lastWritten_ ? kMoved : 0;
    if (!(marks[i] & kMoved)) continue;
    ++joined;
    Vector3 p = a.transform().position();
    Leave(a);
    Join(a, p);
  }
  // The rest, then the requests in order.
  auto late = [&](size_t i, int slot) {
    if (all || marks[i] & kMoved) Send(i, queries ? slot : -1);
  };
  if (all || joined >= detail::CrowdStepper::kSpreadFrom)
    EachAgent(queries, late);
  else if (joined)
    for (size_t i = 0; i < n; ++i) late(i, 0);
  for (size_t i = 0; i < n; ++i)
    if (marks[i] & kRequest) Request(*agents[i], found[i]);
  return true;
}

void NavigationSystem::Impl::Send(size_t i, int slot) {
  NavMeshAgent& a = *agents[i];
  if (a.crowdIndex_ < 0) return;
  Apply(a);
  if (!a.requestPending_) return;
  marks[i] = kRequest;
  found[i] = Found{};
  const dtNavMeshQuery* q =
      slot >= 0 ? mesh->slotQueries[static_cast<size_t>(slot)].get() : nullptr;
  Nearest(a.requested_, kDestinationReach, &found[i].ref, &found[i].at, q);
}

void NavigationSystem::Impl::WriteBack(float dt, bool spread) {
  // Each agent writes only its own transform, unless one stands below another.
  EachAgent(spread && !nested, [&](size_t i, int) {
    NavMeshAgent& a = *agents[i];
    marks[i] = a.crowdIndex_ >= 0 && Write(a, dt) ? kHold : 0;
  });
  for (size_t i = 0; i < agents.size(); ++i)
    if (marks[i] & kHold) crowd->resetMoveTarget(agents[i]->crowdIndex_);
}

// ---------------------------------------------------------------- system

NavigationSystem::NavigationSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : impl_->agents) a->crowdIndex_ = -1;
}

void NavigationSystem::AfterUpdate(float dt) {
  FramePhases::Scope crowd(FramePhases::Phase::Crowd);
  Impl& m = *impl_;
  if (!m.crowd) return;
  const bool spread = m.agents.size() >= detail::CrowdStepper::kSpreadFrom;
  if (!m.Prepare(spread)) return;
  if (dt > 0) {
    if (m.libraryUpdate)
      m.crowd->update(dt, nullptr);
    else
      m.stepper->Update(dt);
  }
  m.WriteBack(dt, spread);
}

void NavigationSystem::EndFrame() {
  Impl& m = *impl_;
  ++m.frame;
  if (m.buildPending) m.StartBuild();
  while (!m.pending.empty() && m.pending.front().due <= m.frame) {
    m.HandOver(m.pending.front());
    m.pending.pop_front();
  }
}

void NavigationSystem::SetHandOverFrames(int frames) {
  assert(frames >= 0 && "a hand-over cannot come before its request");
  impl_->handOverFrames = frames;
}

int NavigationSystem::handOverFrames() const { return impl_->handOverFrames; }
size_t NavigationSystem::buildsInFlight() const { return impl_->pending.size(); }

void NavigationSystem::BeforeSceneUnload() {
  for (NavMeshAgent* a : impl_->agents) impl_->Leave(*a);
  impl_->DropCrowd();
  if (impl_->mesh) impl_->spare = std::move(impl_->mesh);
  impl_->buildPending = false;
  // Builds for the scene going away are abandoned (the worker finishes and drops them).
  impl_->pending.clear();
  impl_->speculated = false;
}

void NavigationSystem::StepCrowdOnly(float dt) {
  if (impl_->crowd) impl_->crowd->update(dt, nullptr);
}

void NavigationSystem::StepCrowd(float dt) {
  if (impl_->stepper) impl_->stepper->Update(dt);
}

void NavigationSystem::UseLibraryCrowdUpdate(bool on) { impl_->libraryUpdate = on; }

void NavigationSystem::Add(NavMeshSurface& s) { impl_->surfaces.push_back(&s); }
void NavigationSystem::Remove(NavMeshSurface& s) { std::erase(impl_->surfaces, &s); }

void NavigationSystem::Add(NavMeshAgent& a) {
  assert(std::find(impl_->agents.begin(), impl_->agents.end(), &a) == impl_->agents.end());
  impl_->agents.push_back(&a);
}

void NavigationSystem::Remove(NavMeshAgent& a) {
  impl_->Leave(a);
  std::erase(impl_->agents, &a);
}

void NavigationSystem::RequestBuild(bool counted) {
  impl_->buildPending = true;
  if (counted) ++impl_->requests;
}

int NavigationSystem::buildRequests() const { return impl_->requests; }
int NavigationSystem::builds() const { return impl_->builds; }
int NavigationSystem::meshesMade() const { return impl_->made; }
bool NavigationSystem::hasMesh() const { return impl_->mesh != nullptr; }
int NavigationSystem::polygonCount() const { return impl_->mesh ? impl_->mesh->polygons : 0; }
size_t NavigationSystem::agentCount() const { return impl_->agents.size(); }
size_t NavigationSystem::crowdCapacity() const { return static_cast<size_t>(impl_->capacity); }

bool NavigationSystem::NearestPoint(Vector3 p, Vector3 reach, Vector3* out) const {
  return impl_->Nearest(p, reach, nullptr, out);
}

bool NavigationSystem::Warp(NavMeshAgent& a, Vector3 position) {
  impl_->Leave(a);
  if (impl_->Join(a, position)) return true;
  a.transform().SetPosition(position);
  return false;
}

void NavigationSystem::Reset(NavMeshAgent& a) {
  a.wantsPath_ = a.requestPending_ = a.hasPath_ = a.holding_ = false;
  a.remaining_ = 0;
  if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.crowdIndex_);
}

}  // namespace engine
