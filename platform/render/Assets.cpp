/*
 * Turns a table of asset records into four by-name tables of shared objects and answers lookups
 * from them. Load reads the sections in turn into local tables, each record going through
 * AssetRecord::Cached to its type's FromRecord, and touches the members only once all have
 * succeeded. LoadFile feeds it a parsed file, and Game builds one library for the process from the
 * game's own assets.json.
 */
#include "platform/render/Assets.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/render/AssetRecord.h"
#include "platform/serialization/LoadSession.h"
#include "platform/serialization/SceneLoader.h"

namespace engine {
namespace {
using nlohmann::json;

template <class T>
using Reader = std::shared_ptr<T> (*)(const std::string&, const json&, std::string&);

// Reads one section into `out`; false with `error` naming section, asset and field.
template <class T>
bool ReadSection(const json& data, const std::string& section, Reader<T> read,
                 std::map<std::string, std::shared_ptr<T>, std::less<>>& out, std::string& error) {
  auto it = data.find(section);
  // An absent section is fine: a table may hold just some of the four.
  if (it == data.end()) return true;
  if (!it->is_object()) {
    error = section + ": expected an object";
    return false;
  }
  for (auto& item : it->items()) {
    // Named copies: Clang 14 cannot capture structured bindings in a lambda.
    const std::string& name = item.key();
    const json& record = item.value();
    std::string why;
    auto asset =
        AssetRecord::Cached<T>(section, name, record, [&] { return read(name, record, why); });
    if (!asset) {
      // `why` begins with the field, so section materials, name Red and why "color: expected
      // numbers" give "materials.Red.color: expected numbers".
      error = section + "." + name + (why.empty() ? "" : "." + why);
      return false;
    }
    out[name] = asset;
  }
  return true;
}
}  // namespace

std::optional<std::string> Assets::Load(const json& data, std::string_view origin) {
  Table<Material> materials;
  Table<Mesh> meshes;
  Table<AudioClip> sounds;
  Table<AnimationClip> clips;
  // Stands only when `data` is not an object: && then stops before a ReadSection can set its own
  // message.
  std::string error = "expected an object";
  bool ok =
      data.is_object() &&
      ReadSection<Material>(data, "materials", &Material::FromRecord, materials, error) &&
      ReadSection<Mesh>(data, "meshes", &Mesh::FromRecord, meshes, error) &&
      ReadSection<AudioClip>(data, "sounds", &AudioClip::FromRecord, sounds, error) &&
      ReadSection<AnimationClip>(data, "animations", &AnimationClip::FromRecord, clips, error);
  if (!ok) return std::string(origin) + ": " + error;
  // Later loads win over earlier ones of the same name.
  materials.merge(materials_);
  meshes.merge(meshes_);
  sounds.merge(sounds_);
  clips.merge(clips_);
  // merge moved over just the names the new tables lacked. The replaced assets are still in the
  // members and are let go here; other holders keep theirs.
  clips_ = std::move(clips);
  materials_ = std::move(materials);
  meshes_ = std::move(meshes);
  sounds_ = std::move(sounds);
  return std::nullopt;
}

std::optional<std::string> Assets::LoadFile(const std::string& path) {
  // The scene loader has parsed the game's table already (its materials): taken from there.
  std::string error;
  auto data = LoadSession::ParsedFile(path, error);
  if (!data) return error;
  return Load(*data, path);
}

namespace {
template <class Map>
auto FindIn(const Map& map, std::string_view name) {
  // The tables' std::less<> compares a string_view directly, without building a std::string.
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}
}  // namespace

MaterialPtr Assets::FindMaterial(std::string_view name) const { return FindIn(materials_, name); }
MeshPtr Assets::FindMesh(std::string_view name) const { return FindIn(meshes_, name); }
AudioClipPtr Assets::FindSound(std::string_view name) const { return FindIn(sounds_, name); }
AnimationClipPtr Assets::FindClip(std::string_view name) const { return FindIn(clips_, name); }

void Assets::Clear() {
  materials_.clear();
  meshes_.clear();
  sounds_.clear();
  clips_.clear();
}

Assets& Assets::Game() {
  static Assets game = [] {
    Assets a;
    std::string path = SceneLoader::GameAssetRoot() + "/assets.json";
    // A game without the file gets an empty library and no log entry; only a failed load is
    // logged.
    if (!std::filesystem::exists(path)) return a;
    if (auto error = a.LoadFile(path)) Log::Error("{}", *error);
    return a;
  }();
  return game;
}

}  // namespace engine
