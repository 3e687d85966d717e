/*
 * Provides the primitive meshes and reads mesh assets. Primitive hands out one shared mesh per
 * kind, while FromRecord creates a separate mesh for each record. Kind relies on that difference
 * in pointer identity to choose between writing a bare primitive name and an asset name.
 */
#include "platform/render/Mesh.h"

#include <array>

#include "platform/render/AssetRecord.h"

namespace engine {
namespace {
// Order must match PrimitiveType, because the enum value is used as the index here and in the
// shared mesh table. A new kind needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 6> kNames = {"box",     "sphere", "cylinder",
                                                    "capsule", "plane",  "cone"};
}  // namespace

Mesh::Mesh(PrimitiveType type, Vector3 size, std::string name)
    : primitive_(type), size_(size), name_(std::move(name)) {}

Vector3 Mesh::DefaultSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule:
      return {1, 2, 1};
    case PrimitiveType::Plane:
      return {10, 0, 10};
    default:
      return Vector3::one();
  }
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
  // Filled once, on the first call. Everyone asking for a kind gets the same object, so a SetName
  // on it would show everywhere.
  static const std::array<std::shared_ptr<Mesh>, kNames.size()> meshes = [] {
    std::array<std::shared_ptr<Mesh>, kNames.size()> m;
    for (size_t i = 0; i < kNames.size(); ++i) {
      auto t = static_cast<PrimitiveType>(i);
      m[i] = std::make_shared<Mesh>(t, DefaultSize(t), std::string(kNames[i]));
    }
    return m;
  }();
  return meshes[static_cast<size_t>(type)];
}

// Exact, case-sensitive match: "box" is found, "Box" gives nullopt.
std::optional<PrimitiveType> Mesh::ParsePrimitive(std::string_view text) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<PrimitiveType>(i);
  return std::nullopt;
}

std::string_view Mesh::PrimitiveName(PrimitiveType type) {
  return kNames[static_cast<size_t>(type)];
}

namespace {
MeshPtr ReadMesh(const std::string& name, const nlohmann::json& record) {
  AssetRecord::Object(record, "mesh");
  std::string kind = AssetRecord::Text(record, "primitive", "");
  auto type = Mesh::ParsePrimitive(kind);
  // The exception does not reach the loader: FromRecord runs this inside AssetRecord::Catch, which
  // reports it through `error`.
  if (!type)
    throw AssetRecord::Error("primitive: unknown primitive '" + kind +
                             "' (box, sphere, cylinder, capsule, plane or cone)");
  Vector3 size = Mesh::DefaultSize(*type);
  if (auto s = record.find("size"); s != record.end()) {
    auto n = AssetRecord::Numbers(*s, "size", 3, 3);
    size = {n[0], n[1], n[2]};
  }
  // A new object even when the size is the default, so it never equals the shared primitive.
  return std::make_shared<Mesh>(*type, size, name);
}
}  // namespace

MeshPtr Mesh::FromRecord(const std::string& name, const nlohmann::json& record,
                         std::string& error) {
  return AssetRecord::Catch<Mesh>(error, [&] { return ReadMesh(name, record); });
}

const AssetKind& AssetCodec<MeshPtr>::Kind() {
  static const AssetKind kind = [] {
    AssetKind k = AssetRecord::MakeKind<Mesh>("mesh", "meshes", &Mesh::FromRecord,
                                              [](const Mesh& a) { return a.name(); });
    // Handles bare names. On failure `value` is left untouched and only `error` is set. `value`
    // must point to a MeshPtr.
    k.loadText = [](void* value, const std::string& text, std::string& error) {
      auto type = Mesh::ParsePrimitive(text);
      if (!type) {
        error = "unknown mesh '" + text +
                "' (box, sphere, cylinder, capsule, plane, cone or \"mesh:Name\")";
        return false;
      }
      *static_cast<MeshPtr*>(value) = Mesh::Primitive(*type);
      return true;
    };
    // The shared unit primitives dump as their bare name, the way scenes write them.
    auto byName = k.name;
    // byName holds the function from before this assignment, so the fallback reaches that one and
    // not this wrapper.
    k.name = [byName](const void* value) {
      const auto& m = *static_cast<const MeshPtr*>(value);
      // Compares pointers, not shapes: a record mesh that is also a default box goes on to byName.
      // The null test must come first, since m is dereferenced next.
      if (m && m == Mesh::Primitive(m->primitive()))
        return std::string(Mesh::PrimitiveName(m->primitive()));
      return byName(value);
    };
    return k;
  }();
  return kind;
}

}  // namespace engine
