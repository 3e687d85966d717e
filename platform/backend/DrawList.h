#pragma once
// DrawList: what one frame draws, gathered from the scene by SceneCollector and submitted to
// OpenGL by SceneRenderer. Plain data; positions are world units, colours linear 0..1.
#include <array>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine::backend {

/// Per-instance values of the lit mesh program (matches its instance attributes).
struct MeshInstance {
  std::array<float, 16> model;    // column-major local-to-world, mesh size folded in
  std::array<float, 4> color;     // "_Color" of the block, else of the material
  std::array<float, 4> tiling{};  // "_MainTex_ST"; all 0: untextured
  std::array<float, 4> extra{};   // x: "_Progress" (world z), y: 1 when set, z: mode
};

/// Modes of MeshInstance::extra.z.
enum InstanceMode { kModeLit = 0, kModeFlat = 2 };

constexpr int kPrimitiveCount = 6;

/// Vertices of unlit, blended geometry (trails, particles), one triangle list.
struct ColorVertex {
  float position[3];
  float color[4];
};

/// One step of an outline list: mark the object, then draw it grown where it is not marked.
struct OutlineStep {
  bool clear = false;  // "Custom/ClearPass": the marks of the steps before are wiped
  PrimitiveType primitive = PrimitiveType::Box;
  MeshInstance object;  // the renderer as drawn
  MeshInstance grown;   // grown by the width on every side, in the outline colour
};

struct DrawList {
  std::array<float, 16> view{}, projection{};
  std::array<float, 3> cameraPosition{};
  std::array<float, 4> skyTop{}, skyBottom{};
  std::array<float, 3> ambient{};
  std::array<float, 3> lightDirection{};  // where the scene's directional light travels (unit)
  std::array<float, 16> lightViewProj{};  // world to the shadow map's clip space (ShadowFit)
  bool hasCamera = false;
  std::array<std::vector<MeshInstance>, kPrimitiveCount> opaque, transparent;
  std::vector<OutlineStep> outlines;
  std::vector<ColorVertex> effects;  // trails and particles
  /// The player's solid parts (objects tagged "Player" and below) again, drawn last: lit
  /// where they are seen (over particles and see-through objects), and as a flat silhouette
  /// where something stands between them and the camera.
  std::array<std::vector<MeshInstance>, kPrimitiveCount> player, silhouette;

  void Clear();
};

}  // namespace engine::backend
