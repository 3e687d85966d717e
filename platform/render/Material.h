#pragma once
// Material: a shader and the values it draws with. Materials are shared assets held by
// std::shared_ptr; renderers share them until one asks for its own copy (Renderer::material).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/render/Shader.h"
#include "platform/render/ShaderProperties.h"
#include "platform/serialization/AssetKind.h"

namespace engine {

class Material : public ShaderProperties {
 public:
  /// The main colour property, read by `color()`.
  static constexpr std::string_view kColorProperty = "_Color";

  /// A material drawn by `shader`, with no values set (its colour reads white).
  explicit Material(const Shader& shader, std::string name = {});
  /// The same shader, name and values; the copy changes independently of the original.
  Material(const Material& other) = default;
  Material& operator=(const Material&) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Shader& shader() const { return *shader_; }
  void SetShader(const Shader& shader) { shader_ = &shader; }

  /// The "_Color" property; white when it was never set.
  Color color() const { return GetColor(kColorProperty, Color::white()); }
  void SetColor(Color c) { ShaderProperties::SetColor(kColorProperty, c); }
  using ShaderProperties::SetColor;

  /// A material from its assets.json record {"shader", "color", "properties"}: a number is a
  /// float property; 3 or 4 numbers are a colour when the name holds "Color", else 4 numbers
  /// are a vector. An unknown shader name is declared. Empty with `error` set on a bad record.
  static std::shared_ptr<Material> FromRecord(const std::string& name, const nlohmann::json& record,
                                              std::string& error);

 private:
  const Shader* shader_;
  std::string name_;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Scene fields of type MaterialPtr read "material:Name" and dump the same.
template <>
struct AssetCodec<MaterialPtr> {
  static const AssetKind& Kind();
};

}  // namespace engine
