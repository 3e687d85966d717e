#pragma once
// ShadowFit: the directional light's box for the shadow map, fitted to what the camera sees:
// the camera's view out to kShadowDistance, seen along the light, with room towards the light
// for casters outside the view. No GL here (tests check the box).
#include <array>

#include "platform/core/Vector.h"

namespace engine::backend {

/// World units along the camera's view that get shadows (the zone and a little past it).
inline constexpr float kShadowDistance = 70.0f;
/// Shadow map texels along each side (the box is snapped to them so shadows do not crawl).
inline constexpr int kShadowTexels = 2048;

struct ShadowView {
  Vector3 eye, forward, right, up;  // the camera, its axes in world space
  float fieldOfView = 60;           // vertical, degrees
  float aspect = 1;                 // width / height
  float nearClip = 0.3f, farClip = 1000;
  Vector3 lightDirection{0, -1, 0};  // where the light travels, any length
};

/// Column-major world-to-clip matrix of the light's box: every point the camera sees up to
/// kShadowDistance lands in clip x, y, z within -1..1.
std::array<float, 16> FitShadowBox(const ShadowView& view);

}  // namespace engine::backend
