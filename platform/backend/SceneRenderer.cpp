#include "platform/backend/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "platform/backend/GlProgram.h"
#include "platform/backend/PrimitiveGeometry.h"
#include "platform/backend/RenderTargets.h"
#include "platform/backend/ShadowFit.h"
#include "platform/core/Log.h"

namespace engine::backend {

namespace {
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTiling;
layout(location = 9) in vec4 iExtra;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLight;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vTiling;
flat out vec4 vExtra;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vLight = uLightViewProj * world;
  vNormal = mat3(iModel) * aNormal;
  vUv = aUv;
  vColor = iColor;
  vTiling = iTiling;
  vExtra = iExtra;
  gl_Position = uViewProj * world;
})";

// Modes (vExtra.z): 0 lit, 2 flat colour (outlines, the silhouette). The shadow map is
// read with 3 x 3 taps of 2 x 2 filtered compares (a soft edge about 4 texels wide); shadowed
// light keeps a share of its diffuse so that both sides' colours stay readable in shade.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLight;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vTiling;
flat in vec4 vExtra;
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;
float Lit(float diffuse) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (uShadowStrength <= 0.0 || diffuse <= 0.0 || p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) ||
      any(greaterThan(p.xy, vec2(1.0))))
    return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float bias = 0.0015 * (2.0 - diffuse);
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, p.z - bias));
  return 1.0 - uShadowStrength * (1.0 - sum / 9.0);
}
void main() {
  int mode = int(vExtra.z + 0.5);
  if (mode == 2) { fragColor = vColor; return; }
  vec3 base = vColor.rgb;
  if (vTiling.x != 0.0 || vTiling.y != 0.0) {
    vec2 t = floor(vUv * vTiling.xy + vTiling.zw);
    base *= mod(t.x + t.y, 2.0) < 0.5 ? 1.0 : 0.86;
  }
  if (vExtra.y > 0.5) {
    // The front line: a bright band at its world z, the ground behind it a little lighter.
    float band = 1.0 - smoothstep(0.15, 0.6, abs(vWorld.z - vExtra.x));
    base = mix(base * (vWorld.z < vExtra.x ? 1.15 : 0.9), vec3(1.0), band * 0.85);
  }
  float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
  fragColor = vec4(base * (uAmbient + vec3(0.75) * diffuse * Lit(diffuse)), vColor.a);
})";

// The shadow map's pass: depth only, the same instance layout.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); })";

const char* kDepthFragment = R"(#version 330 core
void main() {})";

// Share of the direct light a fully shadowed point loses.
constexpr float kShadowStrength = 0.7f;
// The shadow map's texture unit (the interface's textures use unit 0).
constexpr int kShadowUnit = 1;

const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* kColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

// The stencil value of pixels where the player is seen (outline marks use 1).
constexpr GLint kPlayerMark = 2;

// The previews' light: from above, a little from their right, in their own space.
constexpr float kLightDir[3] = {-0.3f, -0.85f, 0.42f};

struct PrimitiveBuffers {
  GLuint vbo = 0, ibo = 0;
  GLsizei count = 0;  // indices
};

/// A vertex buffer refilled every frame. It keeps its storage and only grows: giving it a
/// fresh store each frame makes the driver allocate (and fault in) new memory every time.
struct StreamBuffer {
  GLuint id = 0;
  size_t capacity = 0;  // bytes

  /// Binds the buffer to GL_ARRAY_BUFFER and writes `bytes` of `data` at its start. `idle`:
  /// no draw submitted earlier may still read the store, so it is written in place; else the
  /// store is orphaned (the driver gives a fresh one and frees the old when its draws end).
  void Upload(const void* data, size_t bytes, bool idle) {
    glBindBuffer(GL_ARRAY_BUFFER, id);
    if (bytes > capacity || !idle) {
      capacity = std::max(bytes, capacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    // Unsynchronised: either no draw reads the store or it is a fresh one. (A synchronised
    // write into a store a pending draw reads is also what Mesa 22's no-op driver crashes on.)
    void* store = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                   GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!store) {  // the driver refused the map: re-specify instead
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
      capacity = bytes;
      return;
    }
    std::memcpy(store, data, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
  }
  /// A fresh store of exactly `bytes`: for buffers written more than once a frame.
  void Respecify(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    capacity = bytes;
  }
};

void GLAPIENTRY OnGlMessage(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei length,
                            const GLchar* message, const void*) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
  std::string_view text(message, length > 0 ? static_cast<size_t>(length) : std::strlen(message));
  Log::Warn("GL {} (type {:#x}, id {}): {}", type == GL_DEBUG_TYPE_ERROR ? "error" : "message",
            type, id, text);
}

/// MARCHLINE_GL_DEBUG=1: the driver's debug messages (KHR_debug) go to the log as they come.
void WatchGlMessages() {
  const char* on = std::getenv("MARCHLINE_GL_DEBUG");
  if (!on || std::string_view(on) == "0" || !epoxy_has_gl_extension("GL_KHR_debug")) return;
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(OnGlMessage, nullptr);
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
  Log::Info("GL debug messages on");
}

void Attrib(GLuint loc, int n, size_t stride, size_t offset) {
  glEnableVertexAttribArray(loc);
  glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}
}  // namespace

/// One instanced draw's vertex array: a primitive's mesh and its own instance buffer, so the
/// batches of a frame never overwrite each other's data.
struct SceneRenderer::InstanceBatch {
  GLuint vao = 0;
  int primitive = 0;
  StreamBuffer instances;
};

/// Unlit coloured triangles with their own buffer.
struct SceneRenderer::ColorBatch {
  GLuint vao = 0;
  StreamBuffer vertices;
};

struct SceneRenderer::Gl {
  GlProgram mesh, color, depth;
  PrimitiveBuffers primitives[kPrimitiveCount];
  InstanceBatch opaque[kPrimitiveCount], transparent[kPrimitiveCount];
  InstanceBatch outlines[kPrimitiveCount];
  InstanceBatch player[kPrimitiveCount], silhouette[kPrimitiveCount];
  InstanceBatch previews[kPrimitiveCount];
  GLuint previewFbo = 0, previewDepth = 0;
  GLuint previewTexture = 0;  // the texture the frame buffer has attached
  int previewDepthW = 0, previewDepthH = 0;
  ColorBatch sky, effects;
  ShadowMapTarget shadowMap;
  MultisampleTarget multisample;
  bool shadows = false;  // the shadow map was made
  int meshViewProj = -1, meshAmbient = -1, meshLight = -1, colorViewProj = -1;
  int meshLightViewProj = -1, meshShadowStrength = -1, depthLightViewProj = -1;
  GLsync lastFrame = nullptr;  // set after the last draw of each frame
  bool idle = false;           // the previous frame's draws are done: streams write in place

  ~Gl() {
    if (lastFrame) glDeleteSync(lastFrame);
    glDeleteFramebuffers(1, &previewFbo);
    glDeleteRenderbuffers(1, &previewDepth);
    for (auto& p : primitives) {
      glDeleteBuffers(1, &p.vbo);
      glDeleteBuffers(1, &p.ibo);
    }
    for (InstanceBatch* b : Batches()) Delete(b->vao, b->instances);
    Delete(sky.vao, sky.vertices);
    Delete(effects.vao, effects.vertices);
  }

  static void Delete(GLuint vao, StreamBuffer& buffer) {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer.id);
  }

  std::vector<InstanceBatch*> Batches() {
    std::vector<InstanceBatch*> all;
    for (int i = 0; i < kPrimitiveCount; ++i)
      all.insert(all.end(), {&opaque[i], &transparent[i], &outlines[i], &player[i], &silhouette[i],
                             &previews[i]});
    return all;
  }

  void BuildPrimitive(int index) {
    MeshGeometry geometry = engine::backend::BuildPrimitive(static_cast<PrimitiveType>(index));
    PrimitiveBuffers& p = primitives[index];
    p.count = static_cast<GLsizei>(geometry.indices.size());
    glGenBuffers(1, &p.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    // Filled through the array target: the element target belongs to whichever vertex
    // array is bound, and none of ours is yet.
    glGenBuffers(1, &p.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, p.ibo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint16_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
  }

  void BuildBatch(InstanceBatch& b, int primitive) {
    const PrimitiveBuffers& p = primitives[primitive];
    b.primitive = primitive;
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
    Attrib(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attrib(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    Attrib(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    glGenBuffers(1, &b.instances.id);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances.id);
    for (GLuint i = 0; i < 4; ++i)
      Attrib(3 + i, 4, sizeof(MeshInstance), offsetof(MeshInstance, model) + i * 16);
    Attrib(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, color));
    Attrib(8, 4, sizeof(MeshInstance), offsetof(MeshInstance, tiling));
    Attrib(9, 4, sizeof(MeshInstance), offsetof(MeshInstance, extra));
    for (GLuint loc = 3; loc <= 9; ++loc) glVertexAttribDivisor(loc, 1);
  }

  void BuildColorBatch(ColorBatch& b) {
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vertices.id);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices.id);
    Attrib(0, 3, sizeof(ColorVertex), offsetof(ColorVertex, position));
    Attrib(1, 4, sizeof(ColorVertex), offsetof(ColorVertex, color));
  }
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
  WatchGlMessages();
  auto gl = std::make_unique<Gl>();
  if (!gl->mesh.Build("mesh", kMeshVertex, kMeshFragment, error) ||
      !gl->color.Build("colour", kColorVertex, kColorFragment, error) ||
      !gl->depth.Build("shadow depth", kDepthVertex, kDepthFragment, error))
    return false;
  gl->meshLightViewProj = gl->mesh.Uniform("uLightViewProj");
  gl->meshShadowStrength = gl->mesh.Uniform("uShadowStrength");
  gl->depthLightViewProj = gl->depth.Uniform("uLightViewProj");
  gl->mesh.Use();
  glUniform1i(gl->mesh.Uniform("uShadowMap"), kShadowUnit);
  glUniform1f(gl->meshShadowStrength, 0);
  gl->shadows = gl->shadowMap.Create(kShadowTexels);
  if (!gl->shadows) Log::Warn("no shadow map: the driver refused its depth texture");
  gl->meshViewProj = gl->mesh.Uniform("uViewProj");
  gl->meshAmbient = gl->mesh.Uniform("uAmbient");
  gl->meshLight = gl->mesh.Uniform("uLightDir");
  gl->colorViewProj = gl->color.Uniform("uViewProj");
  for (int i = 0; i < kPrimitiveCount; ++i) gl->BuildPrimitive(i);
  for (int i = 0; i < kPrimitiveCount; ++i) {
    gl->BuildBatch(gl->opaque[i], i);
    gl->BuildBatch(gl->transparent[i], i);
    gl->BuildBatch(gl->outlines[i], i);
    gl->BuildBatch(gl->player[i], i);
    gl->BuildBatch(gl->silhouette[i], i);
    gl->BuildBatch(gl->previews[i], i);
  }
  gl->BuildColorBatch(gl->sky);
  gl->BuildColorBatch(gl->effects);
  glBindVertexArray(0);
  gl_ = std::move(gl);
  return true;
}

void SceneRenderer::Draw(const DrawList& list, int width, int height) {
  Draw(list, ScreenView::Fit(width, height, width, height));
}

void SceneRenderer::Draw(const DrawList& list, const ScreenView& view) {
  stats_ = {};
  glDisable(GL_SCISSOR_TEST);
  if (list.hasCamera) {
    gl_->idle = PreviousFrameDone();
    UploadOpaque(list);
    DrawShadowMap(list);
  }
  const bool bars = view.width != view.windowWidth || view.height != view.windowHeight;
  if (bars) {
    glViewport(0, 0, view.windowWidth, view.windowHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // GL's window origin is the bottom-left corner.
  const int glY = view.windowHeight - view.y - view.height;
  if (gl_->multisample.Begin(view.width, view.height)) {
    DrawScene(list);
    gl_->multisample.ResolveTo(view.x, glY);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(view.x, glY, view.width, view.height);
    // Every clear below stays inside the game's screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, glY, view.width, view.height);
    DrawScene(list);
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, view.windowWidth, view.windowHeight);
  if (list.hasCamera) gl_->lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SceneRenderer::UploadOpaque(const DrawList& list) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const auto& instances = list.opaque[i];
    if (!instances.empty())
      gl_->opaque[i].instances.Upload(instances.data(), instances.size() * sizeof(MeshInstance),
                                      gl_->idle);
  }
}

void SceneRenderer::DrawShadowMap(const DrawList& list) {
  if (!gl_->shadows) return;
  gl_->shadowMap.Begin();
  gl_->depth.Use();
  glUniformMatrix4fv(gl_->depthLightViewProj, 1, GL_FALSE, list.lightViewProj.data());
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Slope-scaled offset: lit faces at a grazing angle do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  // Flat ground only receives shadows.
  for (int i = 0; i < kPrimitiveCount; ++i)
    if (i != static_cast<int>(PrimitiveType::Plane) && !list.opaque[i].empty())
      DrawInstances(gl_->opaque[i], list.opaque[i].size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawScene(const DrawList& list) {
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(list.skyBottom[0], list.skyBottom[1], list.skyBottom[2], 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!list.hasCamera) return;
  DrawSky(list);
  glm::mat4 viewProj = glm::make_mat4(list.projection.data()) * glm::make_mat4(list.view.data());
  gl_->mesh.Use();
  glUniformMatrix4fv(gl_->meshViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(gl_->meshAmbient, 1, list.ambient.data());
  glUniform3fv(gl_->meshLight, 1, list.lightDirection.data());
  glUniformMatrix4fv(gl_->meshLightViewProj, 1, GL_FALSE, list.lightViewProj.data());
  glUniform1f(gl_->meshShadowStrength, gl_->shadows ? kShadowStrength : 0.0f);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, gl_->shadowMap.texture());
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  for (int i = 0; i < kPrimitiveCount; ++i)
    if (!list.opaque[i].empty()) DrawInstances(gl_->opaque[i], list.opaque[i].size());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawOutlines(list);
  for (int i = 0; i < kPrimitiveCount; ++i) DrawBatch(gl_->transparent[i], list.transparent[i]);
  DrawEffects(list, viewProj);
  DrawPlayer(list);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

bool SceneRenderer::PreviousFrameDone() {
  if (!gl_->lastFrame) return true;
  GLenum state = glClientWaitSync(gl_->lastFrame, 0, 0);
  glDeleteSync(gl_->lastFrame);
  gl_->lastFrame = nullptr;
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

void SceneRenderer::DrawBatch(InstanceBatch& batch, const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  batch.instances.Upload(instances.data(), instances.size() * sizeof(MeshInstance), gl_->idle);
  DrawInstances(batch, instances.size());
}

void SceneRenderer::DrawInstances(const InstanceBatch& batch, size_t count) {
  glBindVertexArray(batch.vao);
  glDrawElementsInstanced(GL_TRIANGLES, gl_->primitives[batch.primitive].count, GL_UNSIGNED_SHORT,
                          nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(count);
}

void SceneRenderer::DrawSky(const DrawList& list) {
  // Two triangles over the whole view, straight in clip space: sky colour at the top.
  auto v = [](float x, float y, const std::array<float, 4>& c) {
    return ColorVertex{{x, y, 0.999f}, {c[0], c[1], c[2], 1}};
  };
  const auto &top = list.skyTop, &bottom = list.skyBottom;
  ColorVertex quad[6] = {v(-1, -1, bottom), v(1, -1, bottom), v(1, 1, top),
                         v(-1, -1, bottom), v(1, 1, top),     v(-1, 1, top)};
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  gl_->color.Use();
  glm::mat4 identity(1);
  glUniformMatrix4fv(gl_->colorViewProj, 1, GL_FALSE, glm::value_ptr(identity));
  DrawColorVertices(gl_->sky, quad, 6);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawColorVertices(ColorBatch& batch, const ColorVertex* vertices,
                                      size_t count) {
  batch.vertices.Upload(vertices, count * sizeof(ColorVertex), gl_->idle);
  glBindVertexArray(batch.vao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
}

void SceneRenderer::DrawOutlines(const DrawList& list) {
  if (list.outlines.empty()) return;
  // The object marks the stencil where it is seen; the grown copy in the outline colour then
  // shows only around it. The clear pass wipes the marks for the next outlined objects.
  glEnable(GL_STENCIL_TEST);
  for (const OutlineStep& step : list.outlines) {
    if (step.clear) {
      glClear(GL_STENCIL_BUFFER_BIT);
      continue;
    }
    InstanceBatch& batch = gl_->outlines[static_cast<int>(step.primitive)];
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    batch.instances.Respecify(&step.object, sizeof(MeshInstance));
    DrawInstances(batch, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    batch.instances.Respecify(&step.grown, sizeof(MeshInstance));
    DrawInstances(batch, 1);
  }
  glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::DrawPreviews(const PreviewAtlas& atlas, unsigned texture, int width,
                                 int height) {
  if (atlas.empty() || !atlas.placed() || texture == 0) return;
  Gl& gl = *gl_;
  if (!gl.previewFbo) glGenFramebuffers(1, &gl.previewFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, gl.previewFbo);
  if (gl.previewTexture != texture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.previewTexture = texture;
  }
  int tw = atlas.textureWidth(), th = atlas.textureHeight();
  if (gl.previewDepthW != tw || gl.previewDepthH != th) {
    if (!gl.previewDepth) glGenRenderbuffers(1, &gl.previewDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, gl.previewDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tw, th);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              gl.previewDepth);
    gl.previewDepthW = tw;
    gl.previewDepthH = th;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    constexpr int kW = PreviewAtlas::kColumns * PreviewAtlas::kTilePixels;
    constexpr int kH = PreviewAtlas::kRows * PreviewAtlas::kTilePixels;
    int x = atlas.x(), y = atlas.y();
    glViewport(x, y, kW, kH);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, kW, kH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Instances are in atlas pixels with y negated (see PreviewAtlas::Collect): the first
    // row of the region is the top of what the interface shows.
    auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    glm::mat4 proj = glm::orthoLH_NO(fx, fx + kW, -fy, -(fy + kH), -1000.0f, 1000.0f);
    gl.mesh.Use();
    glUniformMatrix4fv(gl.meshViewProj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1f(gl.meshShadowStrength, 0);  // previews float free of the scene's light
    glm::vec3 ambient(0.55f);
    glUniform3fv(gl.meshAmbient, 1, glm::value_ptr(ambient));
    glUniform3fv(gl.meshLight, 1, glm::value_ptr(glm::normalize(glm::make_vec3(kLightDir))));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    for (int i = 0; i < kPrimitiveCount; ++i)
      DrawBatch(gl.previews[i], atlas.instances()[static_cast<size_t>(i)]);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  glViewport(0, 0, width, height);
}

void SceneRenderer::DrawPlayer(const DrawList& list) {
  gl_->mesh.Use();
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  // Where the player is seen: lit once more, over the particles and see-through objects
  // drawn since, marking the stencil so that its own far side gets no silhouette.
  glStencilFunc(GL_ALWAYS, kPlayerMark, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glDepthFunc(GL_LEQUAL);
  for (int i = 0; i < kPrimitiveCount; ++i) DrawBatch(gl_->player[i], list.player[i]);
  // Where something nearer hides it: a flat silhouette, blended once per pixel.
  glStencilFunc(GL_NOTEQUAL, kPlayerMark, 0xff);
  glDepthFunc(GL_GREATER);
  for (int i = 0; i < kPrimitiveCount; ++i) DrawBatch(gl_->silhouette[i], list.silhouette[i]);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::DrawEffects(const DrawList& list, const glm::mat4& viewProj) {
  if (list.effects.empty()) return;
  gl_->color.Use();
  glUniformMatrix4fv(gl_->colorViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  DrawColorVertices(gl_->effects, list.effects.data(), list.effects.size());
}

}  // namespace engine::backend
