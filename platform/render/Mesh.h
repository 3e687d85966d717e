#pragma once
// Mesh: the shape a renderer draws. Headless builds keep a primitive kind and a size (enough
// for bounds and for the window to build geometry); asset meshes are named primitives too.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Vector.h"
#include "platform/render/Bounds.h"
#include "platform/serialization/AssetKind.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Cone };

class Mesh {
 public:
  /// A `type` mesh of `size` world units (x, y, z extent; a plane's y is 0), centred on 0.
  Mesh(PrimitiveType type, Vector3 size, std::string name = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  PrimitiveType primitive() const { return primitive_; }
  Vector3 size() const { return size_; }
  /// The box around the mesh in its own space.
  Bounds bounds() const { return Bounds(Vector3::zero(), size_); }

  /// The shared unit mesh of a primitive kind, named after it ("box", "sphere", ...):
  /// box and sphere 1 across, cylinder and capsule 1 across and 2 high, a 10 x 10 plane,
  /// a cone 1 across and 1 high.
  static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
  static Vector3 DefaultSize(PrimitiveType type);
  /// "box" | "sphere" | "cylinder" | "capsule" | "plane" | "cone"; nullopt for any other text.
  static std::optional<PrimitiveType> ParsePrimitive(std::string_view text);
  static std::string_view PrimitiveName(PrimitiveType type);
  /// A mesh from its assets.json record {"primitive", "size"} (size defaults to the
  /// primitive's own). Empty with `error` set on a bad record.
  static std::shared_ptr<Mesh> FromRecord(const std::string& name, const nlohmann::json& record,
                                          std::string& error);

 private:
  PrimitiveType primitive_;
  Vector3 size_;
  std::string name_;
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Scene fields of type MeshPtr read a primitive name ("box": the shared unit mesh) or
/// "mesh:Name", and dump the same.
template <>
struct AssetCodec<MeshPtr> {
  static const AssetKind& Kind();
};

}  // namespace engine
