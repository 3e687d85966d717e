#pragma once
// LoadError: a scene, prefab or asset file that cannot be loaded. Thrown inside the loader
// and turned into one message naming the file, the object path and the field.
#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  /// `field` is "Component.field[2].x" (or "" when the problem is not in a field).
  LoadError(std::string field, const std::string& problem)
      : std::runtime_error(problem), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

}  // namespace engine
