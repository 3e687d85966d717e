/*
 * Lists the scene fields of the render components in one place and registers those components for
 * serialization. Each Reflect binds a field name to a member, and RegisterRenderComponents then
 * registers the concrete components. The MeshRenderer, Gradient and ParticleSystem headers only
 * forward-declare Reflection, so the full header is needed here and not there.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/serialization/Reflection.h"

namespace engine {

// Shared by the renderers below through Base<Renderer>; a field added here reaches all three of
// them.
void Renderer::Reflect(Reflection<Renderer>& r) { r.Field("materials", &Renderer::materials); }

void MeshRenderer::Reflect(Reflection<MeshRenderer>& r) {
  r.Base<Renderer>();
  // Optional because a renderer may have no mesh; MeshRenderer::localBounds handles the null
  // pointer.
  r.Field("mesh", &MeshRenderer::mesh).Optional();
}

void SkinnedMeshRenderer::Reflect(Reflection<SkinnedMeshRenderer>& r) {
  r.Base<Renderer>();
  r.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh).Optional();
}

void GradientColorKey::Reflect(Reflection<GradientColorKey>& r) {
  r.Field("color", &GradientColorKey::color);
  r.Field("time", &GradientColorKey::time);
}

void GradientAlphaKey::Reflect(Reflection<GradientAlphaKey>& r) {
  r.Field("alpha", &GradientAlphaKey::alpha);
  r.Field("time", &GradientAlphaKey::time);
}

// As a static member this may bind the private key vectors directly.
void Gradient::Reflect(Reflection<Gradient>& r) {
  r.Field("colorKeys", &Gradient::colorKeys_);
  r.Field("alphaKeys", &Gradient::alphaKeys_);
}

void TrailRenderer::Reflect(Reflection<TrailRenderer>& r) {
  r.Base<Renderer>();
  r.Field("colorGradient", &TrailRenderer::colorGradient);
  r.Field("time", &TrailRenderer::time);
  r.Field("startWidth", &TrailRenderer::startWidth);
  r.Field("endWidth", &TrailRenderer::endWidth);
  r.Field("emitting", &TrailRenderer::emitting);
}

void Camera::Reflect(Reflection<Camera>& r) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Field("backgroundColor", &Camera::backgroundColor);
}

void ParticleSystem::Reflect(Reflection<ParticleSystem>& r) {
  r.Field("duration", &ParticleSystem::duration);
  r.Field("looping", &ParticleSystem::looping);
  r.Field("playOnAwake", &ParticleSystem::playOnAwake);
  r.Field("destroyOnStop", &ParticleSystem::destroyOnStop);
  // Run state, so dumps show whether an effect is playing.
  r.Field("isPlaying", &ParticleSystem::playing_);
  // A member pointer carries no default arguments, so whoever invokes these by name has to supply
  // withChildren.
  r.Method("Play", &ParticleSystem::Play);
  r.Method("Stop", &ParticleSystem::Stop);
}

// Renderer is absent because it only serves as a base, and the gradient types because they are
// values, not components. A new component needs both a Reflect above and a line here.
void RegisterRenderComponents() {
  RegisterReflected<MeshRenderer>();
  RegisterReflected<SkinnedMeshRenderer>();
  RegisterReflected<TrailRenderer>();
  RegisterReflected<Camera>();
  RegisterReflected<ParticleSystem>();
}

}  // namespace engine
