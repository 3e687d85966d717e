/*
 * Uploads each ImGui draw list into one vertex and one index buffer and issues a draw call per
 * visible command, clipped by the scissor. Init builds the program and records the vertex layout
 * once; Draw calls SetState to put the GL state in place, then walks the lists in order, since
 * later commands paint over earlier ones.
 */
#include "platform/backend/InterfaceRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>

namespace engine::backend {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); })";

// ImDrawIdx is 16 or 32 bits wide depending on how ImGui is configured, and the GL type has to
// match it.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}  // namespace

// GL ignores the name 0 here, so this also works after an Init that failed before making the
// buffers.
InterfaceRenderer::~InterfaceRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

bool InterfaceRenderer::Init(std::string& error) {
  if (!program_.Build("interface", kVertex, kFragment, error)) return false;
  projection_ = program_.Uniform("uProjection");
  texture_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array records the index buffer binding and, through each attribute pointer, the
  // vertex buffer bound at that moment, so both buffers are bound before the attributes are
  // described.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  auto attrib = [](GLuint loc, int n, GLenum type, bool normalized, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, type, normalized ? GL_TRUE : GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, GL_FLOAT, false, offsetof(ImDrawVert, pos));
  attrib(1, 2, GL_FLOAT, false, offsetof(ImDrawVert, uv));
  // Four colour bytes reach the shader as 0..1: normalizing turns 255 into 1.0.
  attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(ImDrawVert, col));
  glBindVertexArray(0);
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  return true;
}

void InterfaceRenderer::SetState(const ImDrawData& data, int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Colour blends by source alpha, while alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  // Interface points to clip space, y down.
  float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
  float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
  // Stored column by column, as GL expects. For a 540 x 960 display at the origin, x = 0 maps to
  // -1 and 540 to 1; y = 0 maps to 1 (the top) and 960 to -1.
  const float projection[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                0,           1};
  program_.Use();
  glUniform1i(texture_, 0);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
  glActiveTexture(GL_TEXTURE0);
  // A sampler object left bound to unit 0 would override the texture's own filtering.
  glBindSampler(0, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);  // not part of the vertex array's state
}

int InterfaceRenderer::Draw(const ImDrawData& data) {
  auto width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  auto height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  // A minimized window can report a zero size; nothing is drawn and no GL state is touched.
  if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return 0;
  SetState(data, width, height);
  const ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
  int calls = 0;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {
        // The only callback ImGui itself adds resets the state; others are the caller's.
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
          SetState(data, width, height);
        else
          cmd.UserCallback(&list, &cmd);
        continue;
      }
      // Clip rectangles come in interface points; taking off the display's origin and scaling
      // gives framebuffer pixels.
      float x0 = (cmd.ClipRect.x - offset.x) * scale.x, y0 = (cmd.ClipRect.y - offset.y) * scale.y;
      float x1 = (cmd.ClipRect.z - offset.x) * scale.x, y1 = (cmd.ClipRect.w - offset.y) * scale.y;
      if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
      // The scissor counts from the bottom, so the lower edge y1 becomes the origin. At height
      // 1920 and scale 2, a clip from y = 100 to 200 gives y1 = 400, hence origin 1520 and height
      // 200.
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(height) - y1),
                static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // VtxOffset is added to each index, which lets 16-bit indices reach vertices past the first
      // 64K of a list.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType,
                               reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                               static_cast<GLint>(cmd.VtxOffset));
      ++calls;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine::backend
