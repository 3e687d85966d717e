// Mesa 22.3's no-op driver (GALLIUM_NOOP=1) crashes in glBufferSubData when
// part of a vertex store is rewritten after the store was drawn from and another draw came
// since; every call here is valid GL (llvmpipe runs it clean; MESA_DEBUG=1 reports nothing).
// This is the interface drawing crash of `marchline play` under that driver: ImGui 1.86's
// OpenGL backend rewrites its vertex store in part each frame.
//   g++ noop_subdata.cpp -o /tmp/noop_subdata $(pkg-config --cflags --libs sdl2 epoxy)
//   GALLIUM_NOOP=1 xvfb-run -a /tmp/noop_subdata     # segmentation fault in frame 1
//   xvfb-run -a /tmp/noop_subdata                    # "done"
//   GALLIUM_NOOP=1 xvfb-run -a /tmp/noop_subdata respecify   # a fresh store each frame: "done"
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
const char* kVertex =
    "#version 330 core\nlayout(location = 0) in vec2 p;\n"
    "void main() { gl_Position = vec4(p, 0, 1); }\n";
const char* kFragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n";

GLuint Program() {
  GLuint program = glCreateProgram();
  for (GLenum kind : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
    GLuint s = glCreateShader(kind);
    const char* source = kind == GL_VERTEX_SHADER ? kVertex : kFragment;
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    glAttachShader(program, s);
  }
  glLinkProgram(program);
  return program;
}

GLuint VertexArray(GLuint buffer) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  return vao;
}
}  // namespace

int main(int argc, char** argv) {
  const bool respecify = argc > 1 && std::strcmp(argv[1], "respecify") == 0;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("repro", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  SDL_GL_MakeCurrent(window, context);
  glUseProgram(Program());
  // A triangle of its own (the scene), drawn first in every frame.
  const float triangle[6] = {0, 0, 1, 0, 0, 1};
  GLuint sceneBuffer = 0, streamBuffer = 0;
  glGenBuffers(1, &sceneBuffer);
  glGenBuffers(1, &streamBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, sceneBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  GLuint scene = VertexArray(sceneBuffer), stream = VertexArray(streamBuffer);
  // The streamed store (the interface) needs 1000 bytes in frame 0 and 500 in frame 1.
  const long sizes[] = {1000, 500};
  long capacity = 0;
  for (int frame = 0; frame < 2; ++frame) {
    glBindVertexArray(scene);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(stream);
    std::vector<char> vertices(static_cast<size_t>(sizes[frame]), 0);
    std::printf("frame %d: %ld bytes\n", frame, sizes[frame]);
    std::fflush(stdout);
    if (respecify) {
      glBufferData(GL_ARRAY_BUFFER, sizes[frame], vertices.data(), GL_STREAM_DRAW);
    } else {
      if (capacity < sizes[frame]) {
        capacity = sizes[frame];
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, sizes[frame], vertices.data());
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sizes[frame] / 24 * 3));
    SDL_GL_SwapWindow(window);
  }
  std::printf("done\n");
  return 0;
}
