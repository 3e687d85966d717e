#pragma once
// Assets: a library of shared materials, meshes and sounds by name, read from the "assets"
// form of assets.json or a scene file:
//   {"materials": {"Name": {"shader": "Standard", "color": [r,g,b,a],
//                           "properties": {"_Progress": 0, "_MainTex_ST": [1,1,0,0],
//                                          "_ColorOut": [1,0,0,1]}}},
//    "meshes": {"Name": {"primitive": "box", "size": [x,y,z]}},
//    "sounds": {"Name": {"synth": "shot", "volume": 1}},
//    "animations": {"Name": {"length": 1, "loop": true, "curves": [...]}}}  (AnimationClip.h)
// Records are read by Material/Mesh/AudioClip::FromRecord; the same name and record give the
// same shared object as a scene field naming it.
//
// The scene loader keeps one library per file and looks names up file first, then the
// file's asset root, then Assets::Game() (see the scene format). Scene fields name assets as
// "material:Name", "mesh:Name" (or a bare primitive name) and "sound:Name".
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class Assets {
 public:
  /// Adds every asset of `data`. On a bad entry nothing is added and the message names
  /// `origin` (the file), the section, the asset and the field.
  std::optional<std::string> Load(const nlohmann::json& data, std::string_view origin);
  /// Reads the file at `path` with Load; a missing or unreadable file is an error too.
  std::optional<std::string> LoadFile(const std::string& path);

  void AddMaterial(const std::string& name, MaterialPtr m) { materials_[name] = std::move(m); }
  void AddMesh(const std::string& name, MeshPtr m) { meshes_[name] = std::move(m); }
  void AddSound(const std::string& name, AudioClipPtr s) { sounds_[name] = std::move(s); }
  void AddClip(const std::string& name, AnimationClipPtr c) { clips_[name] = std::move(c); }

  /// The asset called `name`, or empty.
  MaterialPtr FindMaterial(std::string_view name) const;
  MeshPtr FindMesh(std::string_view name) const;
  AudioClipPtr FindSound(std::string_view name) const;
  AnimationClipPtr FindClip(std::string_view name) const;

  bool empty() const {
    return materials_.empty() && meshes_.empty() && sounds_.empty() && clips_.empty();
  }
  void Clear();

  /// The game's own library: <game asset root>/assets.json (SceneLoader::GameAssetRoot),
  /// read on first use; a file that does not load is logged and leaves it empty. The same
  /// name and record give the same objects as scene fields naming them.
  static Assets& Game();

 private:
  template <class T>
  using Table = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  Table<Material> materials_;
  Table<Mesh> meshes_;
  Table<AudioClip> sounds_;
  Table<AnimationClip> clips_;
};

}  // namespace engine
