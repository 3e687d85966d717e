/*
 * Builds a JSON snapshot of a World by walking its root transforms and writing each object's
 * components through their reflected fields. Make adds the class-wide values and then the
 * registered sections, and WriteFile puts the indented text on disk.
 */
#include "platform/serialization/StateDump.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/DumpSections.h"
#include "platform/serialization/FieldWriter.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/serialization/ReflectedClasses.h"
#include "platform/serialization/StaticValues.h"

namespace engine {

using nlohmann::json;

namespace {
json Vec(Vector3 v) {
  return json::array(
      {FieldWriter::Number(v.x), FieldWriter::Number(v.y), FieldWriter::Number(v.z)});
}

void AddTree(const GameObject& go, json& out) {
  // The parent goes in before its children, and all land in one flat array; only "path" shows the
  // nesting.
  out.push_back(StateDump::Object(go));
  for (const Transform* c : go.transform().children()) AddTree(c->gameObject(), out);
}
}  // namespace

json StateDump::Object(const GameObject& go) {
  json components = json::array();
  for (const auto& c : go.components()) {
    // The transform is left out of "components"; its world position and rotation are written on
    // the object itself.
    if (c.get() == &go.transform()) continue;
    json entry = {{"type", c->type().name}, {"enabled", c->enabled()}};
    const ReflectedClass* cls = ReflectedClasses::Find(c->type());
    // self converts the Component to the pointer its field accessors expect. A class that was
    // never reflected still gets an entry, with empty "fields".
    entry["fields"] = cls ? FieldWriter::WriteFields(cls->record, cls->self(*c)) : json::object();
    components.push_back(std::move(entry));
  }
  return {{"path", ObjectPath::Of(go)},
          {"active", go.activeSelf()},
          {"tag", go.tag()},
          {"layer", go.layer()},
          {"position", Vec(go.transform().position())},
          {"rotation", Vec(go.transform().eulerAngles())},
          {"components", std::move(components)}};
}

json StateDump::Make(World& world) {
  const detail::TimeState& t = world.timeState();
  json out = {
      {"frame", t.frameCount}, {"time", t.time}, {"timeScale", FieldWriter::Number(t.timeScale)}};
  json objects = json::array();
  for (const Transform* root : world.roots()) AddTree(root->gameObject(), objects);
  out["objects"] = std::move(objects);
  json statics = json::object();
  for (const auto& [name, entry] : StaticValues::All())
    statics[name] = FieldWriter::Write(*entry.type, entry.value);
  out["statics"] = std::move(statics);
  out["prefs"] = json::object();
  // These defaults must come before the loop below, which overwrites them by name; a section
  // without a writer stays an empty array.
  out["analytics"] = out["sounds"] = out["ads"] = json::array();
  for (const auto& [name, writer] : DumpSections::All()) out[name] = writer();
  return out;
}

bool StateDump::WriteFile(World& world, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // Opening with trunc has already emptied an existing file here. The stream is tested again
  // afterwards, so a failed write is reported as well as a failed open.
  if (file) file << Make(world).dump(2) << '\n';
  if (file) return true;
  Log::Error("state dump: cannot write {}", path);
  return false;
}

}  // namespace engine
