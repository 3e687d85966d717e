#pragma once
// SceneCollector: walks the active scene once per frame and fills a DrawList: every enabled
// mesh renderer as an instance of its primitive (material or block colour, "_MainTex_ST",
// "_Progress"), the light's shadow box fitted to the view, the main camera's outline lists,
// trail ribbons, particle bursts, and the player's parts once more for its silhouette. No GL here,
// so benchmarks and tests can time it alone.
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backend/DrawList.h"
#include "platform/backend/TrailTracker.h"
#include "platform/core/Color.h"

namespace engine {
class World;
class GameObject;
class Camera;
class Renderer;
class TrailRenderer;
class ParticleSystem;
class Component;
class EffectFeed;
}  // namespace engine

namespace engine::backend {

class SceneCollector {
 public:
  /// Fills `out` (cleared first) for a `width` x `height` pixel view of the current world.
  void Collect(World& world, int width, int height, DrawList& out);

 private:
  /// `player`: `go` is (below) an object tagged "Player".
  void Visit(const GameObject& go, bool player, DrawList& out);
  void AddRenderer(const Renderer& r, const MeshPtr& mesh, DrawList& out);
  void AddTrail(const TrailRenderer& trail, DrawList& out);
  void AddParticles(const ParticleSystem& ps, DrawList& out);
  void AddOutlines(const Camera& camera, DrawList& out);
  void SetCamera(const Camera& camera, int width, int height, DrawList& out);

  /// What a component class draws, worked out once per class (most draw nothing, and a
  /// cast chain per component per frame costs more than the drawing data itself).
  enum class Drawn { Unknown, Nothing, Mesh, SkinnedMesh, Trail, Particles };
  Drawn KindOf(const Component& c);
  static Drawn WorkOutKind(const Component& c);

  /// By the class's registered type index (most components have one): a plain table.
  std::vector<Drawn> kindsByIndex_;
  /// Keyed by the class's type_info object: hashing a type_index hashes its name.
  std::unordered_map<const std::type_info*, Drawn> kinds_;
  /// A trail's per-point offset across the view and colour, kept between frames.
  std::vector<std::pair<Vector3, Color>> sides_;
  TrailTracker trails_;
  Vector3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraForward_{0, 0, 1};
  float now_ = 0;
  bool playerPart_ = false;  // the renderers being visited belong to the player
  /// The window's feedback while something flashes (else null), and how bright the hit
  /// flash of the renderers being visited is (an object's flash lights its whole subtree).
  const EffectFeed* feed_ = nullptr;
  float flash_ = 0;
};

/// The instance of `r` drawing `mesh` (colour, tiling, progress and model matrix filled in).
MeshInstance InstanceOf(const Renderer& r, const Mesh& mesh);

}  // namespace engine::backend
