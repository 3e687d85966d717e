#pragma once
// RenderTargets: the scene's offscreen framebuffers. ShadowMapTarget: the directional light's
// depth texture (compared on lookup with linear filtering: each tap is already a 2x2 blend).
// MultisampleTarget: the scene drawn with 4 samples a pixel (colour, depth and stencil),
// resolved into the window's framebuffer before the interface is drawn over it. Both need the
// GL context current from creation to destruction; not copyable.

namespace engine::backend {

class ShadowMapTarget {
 public:
  ShadowMapTarget() = default;
  ~ShadowMapTarget();
  ShadowMapTarget(const ShadowMapTarget&) = delete;
  ShadowMapTarget& operator=(const ShadowMapTarget&) = delete;

  /// A `texels` x `texels` depth texture and its framebuffer; false when the driver refuses.
  bool Create(int texels);
  /// Binds the framebuffer with the map's viewport and clears its depth.
  void Begin() const;
  unsigned texture() const { return texture_; }
  int texels() const { return texels_; }

 private:
  unsigned fbo_ = 0, texture_ = 0;
  int texels_ = 0;
};

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// Binds a `width` x `height` target (made or remade at that size) for drawing; false, with
  /// nothing bound, when the driver has no multisampled target of that size.
  bool Begin(int width, int height);
  /// Resolves the target into the window's framebuffer at (x, y) (GL window coordinates,
  /// bottom-left origin) and leaves the window's framebuffer bound.
  void ResolveTo(int x, int y) const;
  int samples() const { return samples_; }

 private:
  void Release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool failed_ = false;  // this size was refused: not tried again every frame
};

}  // namespace engine::backend
