#pragma once
// ShaderProperties: named float, colour and four-float values as a shader reads them
// ("_Progress", "_ColorOut", "_MainTex_ST"). Shared by Material and MaterialPropertyBlock.
// Kept sorted by name so dumps are stable.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace engine {

class ShaderProperties {
 public:
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }

  /// The value set under `name`, or `fallback` when none is.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  Color GetColor(std::string_view name, Color fallback = Color::clear()) const;
  Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;

  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  bool HasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
  /// A value of any kind is set under `name`.
  bool Has(std::string_view name) const {
    return HasFloat(name) || HasColor(name) || HasVector(name);
  }

  bool empty() const { return floats_.empty() && colors_.empty() && vectors_.empty(); }
  void Clear();

  using FloatMap = std::map<std::string, float, std::less<>>;
  using ColorMap = std::map<std::string, Color, std::less<>>;
  using VectorMap = std::map<std::string, Vector4, std::less<>>;
  const FloatMap& floats() const { return floats_; }
  const ColorMap& colors() const { return colors_; }
  const VectorMap& vectors() const { return vectors_; }

  bool operator==(const ShaderProperties&) const = default;

 private:
  FloatMap floats_;
  ColorMap colors_;
  VectorMap vectors_;
};

}  // namespace engine
