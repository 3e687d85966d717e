#pragma once
// SceneRenderer: draws a DrawList with OpenGL 3.3 core: the directional light's shadow map
// (one depth-only instanced draw per primitive of the solid objects), then, into a 4-sample
// target resolved into the window, the sky, one instanced draw per primitive for opaque and
// for see-through objects (lit, shadows filtered over 3 x 3 taps), the outline
// steps (stencil marks), trails and particles in one blended draw, and last the player: its
// silhouette where it is hidden, its lit parts again where it is seen. Needs the window's GL
// context current from Init to destruction.
#include <glm/fwd.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/DrawList.h"
#include "platform/backend/PreviewAtlas.h"
#include "platform/backend/ScreenView.h"

namespace engine::backend {

struct FrameStats {
  int drawCalls = 0;           // GL draw calls of the scene this frame, previews included
  int instances = 0;           // mesh instances drawn
  int interfaceDrawCalls = 0;  // GL draw calls of the interface over it (FramePresenter)
  int total() const { return drawCalls + interfaceDrawCalls; }
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds programs and primitive buffers; false with `error` set when the driver refuses.
  bool Init(std::string& error);
  /// Clears the `width` x `height` pixel framebuffer and draws `list` into it.
  void Draw(const DrawList& list, int width, int height);
  /// Draws `list` into the part of the window's framebuffer that `view` (in drawable pixels)
  /// gives the game's screen; the bars beside it are cleared black.
  void Draw(const DrawList& list, const ScreenView& view);
  /// Renders `atlas`'s previews into its region of `texture` (the interface font's atlas,
  /// made by ImGui's backend), one instanced draw per primitive, then gives the `width` x
  /// `height` window back its framebuffer. Adds to the frame's stats.
  void DrawPreviews(const PreviewAtlas& atlas, unsigned texture, int width, int height);
  const FrameStats& stats() const { return stats_; }

 private:
  struct Gl;
  struct InstanceBatch;
  struct ColorBatch;
  /// True when the GPU has finished the last frame drawn (nothing reads its buffers).
  bool PreviousFrameDone();
  /// Draw's work once the target, viewport and scissor are set.
  void DrawScene(const DrawList& list);
  /// The opaque instances into their batches' buffers, for the shadow pass and the scene.
  void UploadOpaque(const DrawList& list);
  void DrawShadowMap(const DrawList& list);
  void DrawBatch(InstanceBatch& batch, const std::vector<MeshInstance>& instances);
  void DrawInstances(const InstanceBatch& batch, size_t count);
  void DrawSky(const DrawList& list);
  void DrawOutlines(const DrawList& list);
  void DrawEffects(const DrawList& list, const glm::mat4& viewProj);
  void DrawPlayer(const DrawList& list);
  void DrawColorVertices(ColorBatch& batch, const ColorVertex* vertices, size_t count);

  std::unique_ptr<Gl> gl_;
  FrameStats stats_;
};

}  // namespace engine::backend
