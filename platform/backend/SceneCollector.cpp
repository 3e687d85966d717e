/*
 * Turns the object tree into the flat lists that the renderer draws, once per Collect. The camera
 * is read first, because trails and particles are laid out along its axes; then each root is
 * walked depth first, and the outline commands are read last. During the walk, flash_ and
 * playerPart_ carry what an object inherits from its parents to the methods that add its
 * instances. Component kinds and trail points are kept between frames, while the DrawList is
 * refilled from empty.
 */
#include "platform/backend/SceneCollector.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/ShadowFit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectFeed.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"

namespace engine::backend {

namespace {
// The scene's one directional light: from above, a little from the camera's side.
constexpr Vector3 kLightDirection{-0.3f, -0.85f, 0.42f};
constexpr int kParticlesPerBurst = 24;
// Multiplied by the flash strength: a flash of 0.5 moves a colour 0.4 of the way to white, so a
// red of 0.5 becomes 0.7.
constexpr float kFlashWhite = 0.8f;  // how far a struck object's colours go to white
// The player's parts hidden behind something: a pale see-through blue.
constexpr Color kSilhouette{0.85f, 0.93f, 1.0f, 0.6f};

glm::vec3 G(Vector3 v) { return {v.x, v.y, v.z}; }

std::array<float, 16> ToArray(const glm::mat4& m) {
  std::array<float, 16> a;
  const float* p = glm::value_ptr(m);
  std::copy(p, p + 16, a.begin());
  return a;
}

std::array<float, 4> ToArray(Color c) { return {c.r, c.g, c.b, c.a}; }

glm::mat4 ModelOf(const Transform& t, Vector3 meshScale) {
  Quaternion q = t.rotation();
  glm::mat4 m = glm::translate(glm::mat4(1), G(t.position()));
  // glm's quaternion constructor takes w first. Scale is applied to a vertex first, then rotation,
  // then translation.
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, G(Vector3::Scale(t.lossyScale(), meshScale)));
}

/// The primitive's own unit size scaled to the mesh's (a plane keeps its flat y).
Vector3 MeshScale(const Mesh& mesh) {
  Vector3 unit = Mesh::DefaultSize(mesh.primitive()), size = mesh.size();
  // A mesh 3 high on a primitive 2 high gets 1.5; a unit size of 0 gives 1 instead of a division
  // by zero.
  auto ratio = [](float s, float u) { return u > 0 ? s / u : 1.0f; };
  return {ratio(size.x, unit.x), ratio(size.y, unit.y), ratio(size.z, unit.z)};
}

/// The renderer's first shared material, without taking a share of it.
const Material* SharedMaterialOf(const Renderer& r) {
  const auto& list = r.sharedMaterials();
  return list.empty() ? nullptr : list.front().get();
}

Color ColorOf(const Renderer& r) {
  const auto& block = r.propertyBlock();
  if (block.HasColor(Material::kColorProperty)) return block.GetColor(Material::kColorProperty);
  const Material* m = SharedMaterialOf(r);
  return m ? m->color() : Color::white();
}

/// A property from the renderer's block, else from its shared material.
template <class Get>
bool Lookup(const Renderer& r, std::string_view name, Get get) {
  const auto& block = r.propertyBlock();
  // The block wins over the material. When neither has the name, `get` is not called, so the
  // caller's defaults stand.
  if (!block.empty() && block.Has(name)) return get(block), true;
  const Material* m = SharedMaterialOf(r);
  if (m && m->Has(name)) return get(*m), true;
  return false;
}

/// A small repeatable hash in 0..1 (particle directions must not flicker between frames).
float Hash(uint32_t n) {
  // Unsigned arithmetic wraps by definition, so the overflow here is harmless and repeatable. The
  // mask keeps 31 bits, which the division maps to 0..1 with both ends possible.
  n = (n << 13) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  return static_cast<float>(n & 0x7fffffffu) / static_cast<float>(0x7fffffff);
}

void PushQuad(std::vector<ColorVertex>& out, const Vector3 (&p)[4], const Color (&c)[4]) {
  // Corners come in order around the edge; the two triangles share the diagonal from 0 to 2.
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) out.push_back({{p[i].x, p[i].y, p[i].z}, {c[i].r, c[i].g, c[i].b, c[i].a}});
}
}  // namespace

void DrawList::Clear() {
  hasCamera = false;
  // Clearing a vector keeps its capacity, so a steady scene stops allocating after the first
  // frames. Matrices and sky colours keep their old values, and hasCamera tells the renderer
  // whether to use the matrices.
  for (auto& v : opaque) v.clear();
  for (auto& v : transparent) v.clear();
  for (auto& v : player) v.clear();
  for (auto& v : silhouette) v.clear();
  outlines.clear();
  effects.clear();
}

MeshInstance InstanceOf(const Renderer& r, const Mesh& mesh) {
  MeshInstance inst;
  inst.model = ToArray(ModelOf(r.gameObject().transform(), MeshScale(mesh)));
  inst.color = ToArray(ColorOf(r));
  Lookup(r, "_MainTex_ST", [&](const ShaderProperties& p) {
    Vector4 st = p.GetVector("_MainTex_ST");
    inst.tiling = {st.x, st.y, st.z, st.w};
  });
  Lookup(r, "_Progress", [&](const ShaderProperties& p) {
    inst.extra[0] = p.GetFloat("_Progress");
    // Progress 0 is a valid value, so a separate flag tells the shader that the front line is
    // wanted.
    inst.extra[1] = 1;
  });
  return inst;
}

void SceneCollector::Collect(World& world, int width, int height, DrawList& out) {
  out.Clear();
  now_ = Time::time();
  Color ambient = RenderSettings::ambientLight;
  out.ambient = {ambient.r, ambient.g, ambient.b};
  Camera* camera = Camera::main();
  if (!camera) return;
  SetCamera(*camera, width, height, out);
  feed_ = EffectFeed::Of(world);
  // With nothing flashing, a null feed spares the walk a FlashOf call per object, and flash_ stays
  // 0.
  if (feed_ && feed_->flashes().empty()) feed_ = nullptr;
  for (Transform* root : world.roots()) Visit(root->gameObject(), false, out);
  AddOutlines(*camera, out);
  trails_.Sweep();
}

void SceneCollector::SetCamera(const Camera& camera, int width, int height, DrawList& out) {
  const Transform& t = camera.gameObject().transform();
  cameraForward_ = t.forward();
  cameraRight_ = t.right();
  cameraUp_ = t.up();
  glm::vec3 eye = G(t.position());
  out.view = ToArray(glm::lookAtLH(eye, eye + G(cameraForward_), G(cameraUp_)));
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  // Left-handed with depth from -1 to 1, which is GL's clip range. The field of view is vertical
  // and in degrees until converted here.
  out.projection = ToArray(glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect,
                                                 camera.nearClipPlane, camera.farClipPlane));
  out.cameraPosition = {eye.x, eye.y, eye.z};
  out.hasCamera = true;
  // The shader uses this direction in a dot product without normalising it; the constant's own
  // length is about 0.994.
  Vector3 light = kLightDirection.normalized();
  out.lightDirection = {light.x, light.y, light.z};
  out.lightViewProj =
      FitShadowBox({t.position(), cameraForward_, cameraRight_, cameraUp_, camera.fieldOfView,
                    aspect, camera.nearClipPlane, camera.farClipPlane, light});
  // The sky material paints the background; without one, the camera's colour does.
  Color top = camera.backgroundColor, bottom = camera.backgroundColor;
  if (const auto& sky = RenderSettings::skybox) {
    top = sky->GetColor("_SkyTint", sky->color());
    // Without a ground colour, the bottom is the top moved 35% towards white: a channel of 0.2
    // becomes 0.48.
    bottom = sky->GetColor("_GroundColor", Color::Lerp(top, Color::white(), 0.35f));
  }
  out.skyTop = ToArray(top);
  out.skyBottom = ToArray(bottom);
}

void SceneCollector::Visit(const GameObject& go, bool player, DrawList& out) {
  // Returning here skips the whole subtree, and happens before flash_ is touched, so nothing needs
  // restoring.
  if (!go.activeInHierarchy()) return;
  // The 3D parts of an overlay interface are its previews, drawn into the interface.
  if (auto* canvas = go.GetComponent<Canvas>(); canvas && !canvas->isWorldSpace()) return;
  player = player || go.CompareTag("Player");
  // Not restored after the children: this object's components are handled before them, and each
  // Visit sets it anew.
  playerPart_ = player;
  const float inherited = flash_;
  // The stronger of the parent's flash and the object's own applies. The value is put back at the
  // end so that siblings do not inherit it.
  if (feed_) flash_ = std::max(flash_, feed_->FlashOf(go));
  for (const auto& c : go.components()) {
    if (!c->enabled()) continue;
    switch (KindOf(*c)) {
      case Drawn::Mesh: {
        auto& mr = static_cast<const MeshRenderer&>(*c);
        AddRenderer(mr, mr.mesh, out);
        break;
      }
      case Drawn::SkinnedMesh: {
        auto& smr = static_cast<const SkinnedMeshRenderer&>(*c);
        AddRenderer(smr, smr.sharedMesh, out);
        break;
      }
      case Drawn::Trail:
        AddTrail(static_cast<const TrailRenderer&>(*c), out);
        break;
      case Drawn::Particles:
        AddParticles(static_cast<const ParticleSystem&>(*c), out);
        break;
      case Drawn::Unknown:  // KindOf never gives it
      case Drawn::Nothing:
        break;
    }
  }
  const Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i).gameObject(), player, out);
  flash_ = inherited;
}

// Looks in the table by type index first, then in the map by type_info, and only then runs the
// casts. A class with a negative index is served by the map alone.
SceneCollector::Drawn SceneCollector::KindOf(const Component& c) {
  int index = c.typeIndex();
  if (index >= 0 && static_cast<size_t>(index) < kindsByIndex_.size()) {
    Drawn known = kindsByIndex_[static_cast<size_t>(index)];
    if (known != Drawn::Unknown) return known;
  }
  const std::type_info* type = &typeid(c);
  auto it = kinds_.find(type);
  Drawn kind = it != kinds_.end() ? it->second : (kinds_[type] = WorkOutKind(c));
  if (index >= 0) {
    auto slot = static_cast<size_t>(index);
    // Growing for index 7 from a size of 3 leaves slots 3 to 6 Unknown, which sends their first
    // lookup on to the map.
    if (slot >= kindsByIndex_.size()) kindsByIndex_.resize(slot + 1, Drawn::Unknown);
    kindsByIndex_[slot] = kind;
  }
  return kind;
}

// dynamic_cast also matches derived classes, so a subclass of a renderer is drawn like its base.
// These checks are what makes the static_casts in Visit valid.
SceneCollector::Drawn SceneCollector::WorkOutKind(const Component& c) {
  if (dynamic_cast<const MeshRenderer*>(&c)) return Drawn::Mesh;
  if (dynamic_cast<const SkinnedMeshRenderer*>(&c)) return Drawn::SkinnedMesh;
  if (dynamic_cast<const TrailRenderer*>(&c)) return Drawn::Trail;
  if (dynamic_cast<const ParticleSystem*>(&c)) return Drawn::Particles;
  return Drawn::Nothing;
}

void SceneCollector::AddRenderer(const Renderer& r, const MeshPtr& mesh, DrawList& out) {
  if (!mesh) return;
  MeshInstance inst = InstanceOf(r, *mesh);
  auto slot = static_cast<size_t>(mesh->primitive());
  // Decided before the flash is mixed in. The flash also keeps the original alpha, since mixing it
  // towards white would make a struck see-through object more solid.
  bool solid = inst.color[3] >= 0.999f;
  if (flash_ > 0) {
    Color lit = Color::Lerp({inst.color[0], inst.color[1], inst.color[2], inst.color[3]},
                            Color::white(), kFlashWhite * flash_);
    inst.color = {lit.r, lit.g, lit.b, inst.color[3]};
  }
  (solid ? out.opaque : out.transparent)[slot].push_back(inst);
  // Solid player parts go into three lists: opaque for the normal pass and the shadow map, player
  // for the redraw that marks the stencil, and silhouette for where they are hidden. See-through
  // parts get no silhouette.
  if (playerPart_ && solid) {
    out.player[slot].push_back(inst);
    MeshInstance flat = inst;
    flat.color = {kSilhouette.r, kSilhouette.g, kSilhouette.b, kSilhouette.a};
    flat.extra[2] = kModeFlat;
    out.silhouette[slot].push_back(flat);
  }
}

void SceneCollector::AddTrail(const TrailRenderer& trail, DrawList& out) {
  // Tracked before the checks below, so points are gathered even while the ribbon is too short to
  // draw.
  const auto& points = trails_.Track(trail, trail.gameObject().transform().position(), now_);
  if (points.size() < 2 || trail.time <= 0) return;
  // Each point's half-width across the view and colour, worked out once for both quads it
  // joins.
  sides_.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour, clamped at the ends:
    // of five points, point 2 uses 3 minus 1 and point 0 uses 1 minus 0.
    Vector3 along =
        points[std::min(i + 1, points.size() - 1)].position - points[i == 0 ? 0 : i - 1].position;
    Vector3 s = Vector3::Cross(along, cameraForward_).normalized();
    float age = std::min(1.0f, (now_ - points[i].time) / trail.time);
    // Half the width at this age: from 0.4 to 0 at age 0.5 gives 0.1 to each side.
    sides_.push_back({s * (0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * age)),
                      trail.colorGradient.Evaluate(age)});
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    auto [s0, c0] = sides_[i];
    auto [s1, c1] = sides_[i + 1];
    Vector3 a = points[i].position, b = points[i + 1].position;
    // Neighbouring quads use the same offset at their common point, so the ribbon has no gaps at
    // bends.
    PushQuad(out.effects, {a - s0, a + s0, b + s1, b - s1}, {c0, c0, c1, c1});
  }
}

// Nothing is simulated or stored: each particle's place follows from the system's time and a hash,
// so a burst can be rebuilt at any frame.
void SceneCollector::AddParticles(const ParticleSystem& ps, DrawList& out) {
  if (!ps.isPlaying() || ps.duration <= 0) return;
  // The fraction of the current loop: time 2.5 with duration 1 gives 0.5.
  float t = std::fmod(ps.time(), ps.duration) / ps.duration;
  Color base{1.0f, 0.62f, 0.2f, 1};
  if (auto* r = ps.GetComponent<MeshRenderer>()) base = ColorOf(*r);
  Vector3 origin = ps.gameObject().transform().position();
  // The object's address stays the same while it lives, so its pattern holds from frame to frame
  // while other systems get their own.
  auto seed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ps) >> 4);
  for (int i = 0; i < kParticlesPerBurst; ++i) {
    // Each particle hashes k to k + 3, and the step of 13 keeps those inputs apart from the next
    // particle's.
    uint32_t k = seed * 97u + static_cast<uint32_t>(i) * 13u;
    Vector3 dir = Vector3{Hash(k) - 0.5f, Hash(k + 1), Hash(k + 2) - 0.5f}.normalized();
    float speed = 2.0f + 3.0f * Hash(k + 3);
    // t is a fraction, not seconds, so a particle ends 2 to 5 units out whatever the duration.
    // Meanwhile its half-size shrinks from 0.25 to 0.075 and its alpha fades to 0.
    Vector3 p = origin + dir * (speed * t);
    float half = 0.25f * (1 - 0.7f * t);
    Vector3 r = cameraRight_ * half, u = cameraUp_ * half;
    Color c = base;
    c.a *= 1 - t;
    PushQuad(out.effects, {p - r - u, p + r - u, p + r + u, p - r + u}, {c, c, c, c});
  }
}

// Steps keep the order of the commands, because a clear must fall between the objects whose
// stencil marks it separates. Commands with other shaders are ignored.
void SceneCollector::AddOutlines(const Camera& camera, DrawList& out) {
  for (const auto& list : camera.GetCommandBuffers(CameraEvent::BeforeForwardOpaque)) {
    for (const auto& cmd : list->commands()) {
      if (!cmd.renderer || !cmd.material) continue;
      const std::string& shader = cmd.material->shader().name();
      OutlineStep step;
      if (shader == "Custom/ClearPass") {
        step.clear = true;
        out.outlines.push_back(step);
        continue;
      }
      if (shader != "Custom/ObjOutline") continue;
      const Renderer& r = *cmd.renderer;
      if (!r.enabled() || !r.gameObject().activeInHierarchy()) continue;
      MeshPtr mesh;
      if (auto* mr = dynamic_cast<const MeshRenderer*>(&r)) mesh = mr->mesh;
      if (auto* smr = dynamic_cast<const SkinnedMeshRenderer*>(&r)) mesh = smr->sharedMesh;
      if (!mesh) continue;
      step.primitive = mesh->primitive();
      step.object = InstanceOf(r, *mesh);
      // Grown by the width on every side: scale the mesh about its centre.
      float width = 0;
      Color colour = Color::white();
      Lookup(r, "_OutWidth", [&](const ShaderProperties& p) { width = p.GetFloat("_OutWidth"); });
      Lookup(r, "_ColorOut", [&](const ShaderProperties& p) { colour = p.GetColor("_ColorOut"); });
      // The model matrix already stretches the primitive to the mesh's size, so the size in the
      // world is that size times the object's scale.
      Vector3 size = Vector3::Scale(r.gameObject().transform().lossyScale(), mesh->size());
      // A side of 2 with width 0.05 gives 2.1 / 2 = 1.05. A flat side keeps factor 1, which avoids
      // dividing by almost nothing.
      auto grow = [&](float s) { return s > 1e-4f ? (s + 2 * width) / s : 1.0f; };
      glm::mat4 model = glm::make_mat4(step.object.model.data());
      step.grown = step.object;
      // glm::scale multiplies on the right, so the growth acts along the mesh's own axes before
      // rotation and leaves its position unchanged.
      step.grown.model =
          ToArray(glm::scale(model, glm::vec3(grow(size.x), grow(size.y), grow(size.z))));
      step.grown.color = ToArray(colour);
      step.grown.extra[2] = kModeFlat;
      out.outlines.push_back(step);
    }
  }
}

}  // namespace engine::backend
