#include "platform/render/Shader.h"

#include <cassert>
#include <map>
#include <memory>

namespace engine {
namespace {
using ShaderTable = std::map<std::string, std::unique_ptr<Shader>, std::less<>>;

// Shaders every build knows: the lit default, flat colour, interface and sky programs, and the
// two outline passes the presentation code builds its materials from.
constexpr std::string_view kBuiltIn[] = {
    "Standard",
    "Unlit/Color",
    "Unlit/Texture",
    "Sprites/Default",
    "UI/Default",
    "Skybox/Procedural",
    "Particles/Standard Unlit",
    "Custom/ClearPass",
    "Custom/ObjOutline",
};
}  // namespace

// Declared inside the class scope through a helper so the private constructor is reachable.
struct ShaderRegistry {
  static ShaderTable& Table() {
    static ShaderTable table = [] {
      ShaderTable t;
      for (std::string_view n : kBuiltIn)
        t.emplace(std::string(n), std::unique_ptr<Shader>(new Shader(std::string(n))));
      return t;
    }();
    return table;
  }
};

const Shader* Shader::Find(std::string_view name) {
  auto& table = ShaderRegistry::Table();
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

const Shader& Shader::Declare(std::string_view name) {
  assert(!name.empty() && "a shader needs a name");
  if (const Shader* s = Find(name)) return *s;
  auto& table = ShaderRegistry::Table();
  auto [it, added] =
      table.emplace(std::string(name), std::unique_ptr<Shader>(new Shader(std::string(name))));
  return *it->second;
}

}  // namespace engine
