#pragma once
// GlProgram: one linked OpenGL shader program (GLSL 330 core). Needs a current GL context for
// its whole life; not copyable.
#include <string>

namespace engine::backend {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` holding the driver's log (naming `label`).
  bool Build(const char* label, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  void Use() const;
  /// -1 when the program has no such active uniform.
  int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

}  // namespace engine::backend
