/*
 * Builds materials from asset records and describes the material asset kind to the serializer.
 * Kind hands out FromRecord, which runs ReadMaterial inside a catch wrapper; ReadMaterial in turn
 * passes each extra property to ReadProperty.
 */
#include "platform/render/Material.h"

#include "platform/render/AssetRecord.h"

namespace engine {

// Only the shader's address is kept, so the shader must outlive the material.
Material::Material(const Shader& shader, std::string name)
    : shader_(&shader), name_(std::move(name)) {}

namespace {
void ReadProperty(Material& m, const std::string& key, const nlohmann::json& v,
                  const std::string& where) {
  // Tested before the name, so a plain number is a float property even when its key holds "Color".
  // `where` names the spot for error messages.
  if (v.is_number()) return m.SetFloat(key, v.get<float>());
  if (key.find("Color") != std::string::npos)
    return m.SetColor(key, AssetRecord::ToColor(AssetRecord::Numbers(v, where, 3, 4)));
  auto n = AssetRecord::Numbers(v, where, 4, 4);
  m.SetVector(key, {n[0], n[1], n[2], n[3]});
}

MaterialPtr ReadMaterial(const std::string& name, const nlohmann::json& record) {
  AssetRecord::Object(record, "material");
  const Shader& shader = Shader::Declare(AssetRecord::Text(record, "shader", ""));
  auto m = std::make_shared<Material>(shader, name);
  if (auto c = record.find("color"); c != record.end())
    m->SetColor(AssetRecord::ToColor(AssetRecord::Numbers(*c, "color", 3, 4)));
  // Applied after "color", so a "_Color" list in "properties" replaces the value set above.
  if (auto p = record.find("properties"); p != record.end())
    for (auto& [key, v] : AssetRecord::Object(*p, "properties").items())
      ReadProperty(*m, key, v, "properties." + key);
  return m;
}
}  // namespace

MaterialPtr Material::FromRecord(const std::string& name, const nlohmann::json& record,
                                 std::string& error) {
  return AssetRecord::Catch<Material>(error, [&] { return ReadMaterial(name, record); });
}

const AssetKind& AssetCodec<MaterialPtr>::Kind() {
  // Built once on first use; later calls return the same object.
  static const AssetKind kind = AssetRecord::MakeKind<Material>(
      "material", "materials", &Material::FromRecord, [](const Material& a) { return a.name(); });
  return kind;
}

}  // namespace engine
