/*
 * Turns a pair of GLSL sources into a linked program and owns its GL name. Build compiles the two
 * stages, links them and reports the first failure; Use and Uniform then work on the stored name.
 */
#include "platform/backend/GlProgram.h"

#include <epoxy/gl.h>

namespace engine::backend {

namespace {
// Reads at most 2047 characters and cuts a longer log; the zeroed buffer makes an absent log an
// empty string.
std::string Log(GLuint object, bool program) {
  char buffer[2048] = {};
  if (program)
    glGetProgramInfoLog(object, sizeof buffer, nullptr, buffer);
  else
    glGetShaderInfoLog(object, sizeof buffer, nullptr, buffer);
  return buffer;
}

// Returns 0 on failure, a name GL never gives to a shader, and leaves nothing to delete.
GLuint Compile(GLenum kind, const char* source, const char* label, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  error = std::string(label) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
          " shader: " + Log(shader, false);
  glDeleteShader(shader);
  return 0;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* label, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL keeps an attached shader alive until its program goes, so the names can be released whether
  // or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  // A program that failed to link keeps its name in id_, and the destructor deletes it.
  if (!ok) error = std::string(label) + " program: " + Log(id_, true);
  return ok != 0;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace engine::backend
