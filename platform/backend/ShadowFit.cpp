#include "platform/backend/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::backend {

namespace {
// Casters this far beyond the view towards the light still shadow it (towers, bridges).
constexpr float kCasterReach = 40.0f;

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
}  // namespace

std::array<float, 16> FitShadowBox(const ShadowView& v) {
  glm::vec3 light = glm::normalize(ToGlm(v.lightDirection));
  glm::vec3 eye = ToGlm(v.eye), forward = ToGlm(v.forward), right = ToGlm(v.right),
            up = ToGlm(v.up);
  const float tanHalf = std::tan(glm::radians(v.fieldOfView) * 0.5f);
  const float depths[2] = {v.nearClip, std::min(v.farClip, kShadowDistance)};
  glm::vec3 corners[8];
  glm::vec3 centre(0);
  for (int i = 0; i < 8; ++i) {
    float d = depths[i / 4], h = d * tanHalf, w = h * v.aspect;
    corners[i] = eye + forward * d + right * (i & 1 ? w : -w) + up * (i & 2 ? h : -h);
    centre += corners[i] / 8.0f;
  }
  glm::vec3 lightUp = std::abs(light.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAtLH(centre - light, centre, lightUp);
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& c : corners) {
    glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A square box of whole texels: the same size every frame for a camera that only moves, and
  // its edges on texel lines, so shadow edges do not crawl as it follows the hero.
  float side = 0;
  for (const glm::vec3& a : corners)
    for (const glm::vec3& b : corners) side = std::max(side, glm::distance(a, b));
  const float texel = side / static_cast<float>(kShadowTexels);
  glm::vec2 mid = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
  mid = glm::floor(mid / texel) * texel;
  glm::mat4 box = glm::orthoLH_NO(mid.x - side / 2, mid.x + side / 2, mid.y - side / 2,
                                  mid.y + side / 2, lo.z - kCasterReach, hi.z + 1.0f);
  glm::mat4 m = box * lightView;
  std::array<float, 16> out;
  std::copy(glm::value_ptr(m), glm::value_ptr(m) + 16, out.begin());
  return out;
}

}  // namespace engine::backend
