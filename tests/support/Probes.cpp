/*
 * Lets the probe Tint be loaded from material records, and registers the probe components. The
 * codec's Kind bundles the load, clear and name functions, which receive a Tint as an untyped
 * pointer and cast it back.
 */
#include "support/Probes.h"

#include <nlohmann/json.hpp>

const engine::AssetKind& engine::AssetCodec<probe::Tint>::Kind() {
  static const AssetKind kind = [] {
    AssetKind k;
    k.prefix = "material";
    k.section = "materials";
    k.load = [](void* v, const std::string&, const std::string& name, const nlohmann::json& rec,
                std::string& error) {
      auto* t = static_cast<probe::Tint*>(v);
      const auto& c = rec.value("color", nlohmann::json::array());
      // A record without a colour arrives here as an empty array and fails like one of the wrong
      // length. The Tint is not touched on failure.
      if (!c.is_array() || c.size() != 4) {
        error = "material " + name + " needs a colour";
        return false;
      }
      t->name = name;
      t->color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
      return true;
    };
    k.clear = [](void* v) { *static_cast<probe::Tint*>(v) = {}; };
    k.name = [](const void* v) {
      const auto* t = static_cast<const probe::Tint*>(v);
      // An unnamed Tint gives an empty string, while one named Red gives "material:Red".
      return t->name.empty() ? std::string() : "material:" + t->name;
    };
    return k;
  }();
  return kind;
}

namespace probe {
void RegisterProbes() {
  engine::RegisterComponent<engine::Transform>();
  engine::RegisterReflected<Target>();
  engine::RegisterReflected<Kinds>();
}
}  // namespace probe
