#pragma once
// Shader: a named drawing program. Headless builds keep the name only; the window backend
// maps names to its own programs. Shaders live for the whole process and are never copied.
#include <string>
#include <string_view>

namespace engine {

class Shader {
 public:
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }

  /// The shader called `name` ("Standard", "Custom/ObjOutline", ...), or nullptr when no such
  /// shader is built in or declared by the assets.
  static const Shader* Find(std::string_view name);
  /// Declares a shader named by asset data (a material's "shader"); returns the existing one
  /// when the name is already known. Asserts on an empty name.
  static const Shader& Declare(std::string_view name);

 private:
  friend struct ShaderRegistry;
  explicit Shader(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace engine
