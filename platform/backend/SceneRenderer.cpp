#include "platform/backend/SceneRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "platform/backend/GlProgram.h"
#include "platform/backend/PrimitiveGeometry.h"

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
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vTiling;
flat out vec4 vExtra;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vUv = aUv;
  vColor = iColor;
  vTiling = iTiling;
  vExtra = iExtra;
  gl_Position = uViewProj * world;
})";

// Modes (vExtra.z): 0 lit, 1 blob shadow (a soft disc), 2 flat colour (outlines).
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vTiling;
flat in vec4 vExtra;
uniform vec3 uAmbient;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  int mode = int(vExtra.z + 0.5);
  if (mode == 1) {
    float d = length(vUv - vec2(0.5)) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.4, 1.0, d)));
    return;
  }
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
  fragColor = vec4(base * (uAmbient + vec3(0.75) * diffuse), vColor.a);
})";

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

// Light from above, a little from the camera's side, in world space.
constexpr float kLightDir[3] = {-0.3f, -0.85f, 0.42f};

struct PrimitiveBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;  // indices
};
}  // namespace

struct SceneRenderer::Gl {
  GlProgram mesh, color;
  PrimitiveBuffers primitives[kPrimitiveCount];
  GLuint instanceVbo = 0, colorVao = 0, colorVbo = 0;
  int meshViewProj = -1, meshAmbient = -1, meshLight = -1, colorViewProj = -1;

  ~Gl() {
    for (auto& p : primitives) {
      glDeleteVertexArrays(1, &p.vao);
      glDeleteBuffers(1, &p.vbo);
      glDeleteBuffers(1, &p.ibo);
    }
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &colorVao);
    glDeleteBuffers(1, &colorVbo);
  }

  void BuildPrimitive(int index) {
    MeshGeometry mesh = engine::backend::BuildPrimitive(static_cast<PrimitiveType>(index));
    PrimitiveBuffers& p = primitives[index];
    p.count = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &p.vao);
    glBindVertexArray(p.vao);
    glGenBuffers(1, &p.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &p.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, int n, size_t stride, size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                            reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    attrib(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    attrib(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint i = 0; i < 4; ++i) {
      attrib(3 + i, 4, sizeof(MeshInstance), offsetof(MeshInstance, model) + i * 16);
      glVertexAttribDivisor(3 + i, 1);
    }
    attrib(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, color));
    attrib(8, 4, sizeof(MeshInstance), offsetof(MeshInstance, tiling));
    attrib(9, 4, sizeof(MeshInstance), offsetof(MeshInstance, extra));
    for (GLuint loc = 7; loc <= 9; ++loc) glVertexAttribDivisor(loc, 1);
  }

  void BuildColorBuffers() {
    glGenVertexArrays(1, &colorVao);
    glBindVertexArray(colorVao);
    glGenBuffers(1, &colorVbo);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
  }
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
  auto gl = std::make_unique<Gl>();
  if (!gl->mesh.Build("mesh", kMeshVertex, kMeshFragment, error) ||
      !gl->color.Build("colour", kColorVertex, kColorFragment, error))
    return false;
  gl->meshViewProj = gl->mesh.Uniform("uViewProj");
  gl->meshAmbient = gl->mesh.Uniform("uAmbient");
  gl->meshLight = gl->mesh.Uniform("uLightDir");
  gl->colorViewProj = gl->color.Uniform("uViewProj");
  glGenBuffers(1, &gl->instanceVbo);
  for (int i = 0; i < kPrimitiveCount; ++i) gl->BuildPrimitive(i);
  gl->BuildColorBuffers();
  glBindVertexArray(0);
  gl_ = std::move(gl);
  return true;
}

void SceneRenderer::Draw(const DrawList& list, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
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
  glUniform3fv(gl_->meshLight, 1, glm::value_ptr(glm::normalize(glm::make_vec3(kLightDir))));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  for (int i = 0; i < kPrimitiveCount; ++i) DrawBatch(i, list.opaque[i]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatch(static_cast<int>(PrimitiveType::Plane), list.shadows);
  DrawOutlines(list);
  for (int i = 0; i < kPrimitiveCount; ++i) DrawBatch(i, list.transparent[i]);
  DrawEffects(list, viewProj);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawBatch(int primitive, const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  const PrimitiveBuffers& p = gl_->primitives[primitive];
  glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);
  glBindVertexArray(p.vao);
  glDrawElementsInstanced(GL_TRIANGLES, p.count, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(instances.size());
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
  DrawColorVertices(quad, 6);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawColorVertices(const ColorVertex* vertices, size_t count) {
  glBindVertexArray(gl_->colorVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->colorVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ColorVertex)), vertices,
               GL_STREAM_DRAW);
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
    auto primitive = static_cast<int>(step.primitive);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawBatch(primitive, {step.object});
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    DrawBatch(primitive, {step.grown});
  }
  glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::DrawEffects(const DrawList& list, const glm::mat4& viewProj) {
  if (list.effects.empty()) return;
  gl_->color.Use();
  glUniformMatrix4fv(gl_->colorViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  DrawColorVertices(list.effects.data(), list.effects.size());
}

}  // namespace engine::backend
