#pragma once
// NavigationSystem: the World's navigation mesh (Recast) and crowd (DetourCrowd), made on first
// use through World::System<NavigationSystem>().
//
// Frame hooks (see World.h): AfterUpdate(dt) moves the agents (frame step 7): outside moves are
// warps, new settings and destinations go to the crowd, the crowd steps, positions are written
// back. EndFrame gathers the walkable triangles once if a surface asked for a build during the
// frame and hands the build to a worker thread; the new mesh goes live at the end of the frame
// `handOverFrames()` later (waiting for the worker there if it is late), so that paths and
// states depend on frame counts alone, never on the worker's speed. Until then the old mesh
// (if any) serves. At the hand-over agents are re-added at their positions and keep their
// destinations. A build from unchanged geometry keeps the mesh it would make again.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class World;

class NavigationSystem final : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  void AfterUpdate(float dt) override;
  void EndFrame() override;
  /// A scene reload drops the mesh; the next scene's surfaces build their own.
  void BeforeSceneUnload() override;

  // ---- Membership (OnEnable/OnDisable) ----
  void Add(NavMeshSurface& s);
  void Remove(NavMeshSurface& s);
  void Add(NavMeshAgent& a);
  void Remove(NavMeshAgent& a);

  // ---- Mesh ----
  /// Frames from a build's request to its hand-over: about half a second at 60 frames a
  /// second, long enough for the worker to finish a two-zone build on a loaded core while the
  /// frames run many times faster than real time (headless).
  static constexpr int kDefaultHandOverFrames = 30;
  /// 0 builds in place at the requesting frame's end (the frame pays for it; tests, tools).
  /// Changed between builds only: builds in flight keep their frame.
  void SetHandOverFrames(int frames);
  int handOverFrames() const;
  /// Builds requested and not yet handed over.
  size_t buildsInFlight() const;
  /// A build at this frame's end; `counted` for BuildNavMesh() calls (not first enables).
  void RequestBuild(bool counted);
  /// BuildNavMesh() calls so far, and builds actually made.
  int buildRequests() const;
  int builds() const;
  /// Builds that ran Recast: a build from the very triangles of the last mesh made (the same
  /// scene standing as before, reloaded or not) keeps that mesh.
  int meshesMade() const;
  bool hasMesh() const;
  /// Polygons of the current mesh (0 without one).
  int polygonCount() const;
  /// The nearest point of the mesh within `reach` (world units, each way), if any.
  bool NearestPoint(Vector3 p, Vector3 reach, Vector3* out) const;

  // ---- Agents (NavMeshAgent calls these) ----
  bool Warp(NavMeshAgent& a, Vector3 position);
  void Reset(NavMeshAgent& a);

  // ---- Measuring ----
  size_t agentCount() const;
  size_t crowdCapacity() const;
  /// Only the crowd library's own update of the same agents (dtCrowd::update, on one thread):
  /// the baseline the move step's overhead is measured on.
  void StepCrowdOnly(float dt);
  /// Only the move step's own update of the crowd (CrowdStepper, spread over the workers): the
  /// other side of that baseline, for benches. Nothing else of the move step runs.
  void StepCrowd(float dt);
  /// The move step updates the crowd with the library's own dtCrowd::update on one thread
  /// instead of the per-agent phases spread over the workers (which end in the same state): for
  /// the tests that compare the two, and benches. Default off.
  void UseLibraryCrowdUpdate(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
