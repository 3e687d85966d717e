#pragma once
// SceneLoader: scene and prefab files (JSON, "marchline-scene/1" / "marchline-prefab/1") into a
// World. A file that does not load leaves the World as it was and gives one message naming
// the file, the object path and the field ("file:LINE: ..." for JSON syntax errors).
// Names are looked up in the file's own "prefabs"/"assets", then its asset root (the folder
// above its scenes/ or prefabs/ folder, else its own folder), then the game's assets/.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class PreparedScene;
class World;

struct LoadResult {
  /// Empty when the file loaded.
  std::string error;
  /// A prefab file: the template made from it; a scene: nullptr.
  GameObject* root = nullptr;
  /// Validate only: reference fields left empty, one line each.
  std::vector<std::string> emptyReferences;
  /// Validate only: faults found by the component classes' own set-up checks, one line each.
  std::vector<std::string> setupFaults;
  bool ok() const { return error.empty(); }
};

/// Whether a load refuses a scene with set-up faults that stop the game (CheckStops).
enum class StopFaults { Allowed, Refused };

class SceneLoader {
 public:
  /// Loads a scene (its objects are awoken once all are made and wired) or a prefab (made
  /// into a template) into `world`.
  /// With StopFaults::Refused (the front ends), a file with a set-up fault that would make
  /// the game hang or stop working fails to load, one line per fault, before anything wakes.
  static LoadResult LoadFile(World& world, const std::string& path,
                             StopFaults stops = StopFaults::Allowed);
  /// The same, taking `prepared` (read ahead, PreparedScene.h) when it is this path's, with
  /// these stops, and still stands as the file would load now: its objects move into `world`
  /// and wake, and nothing is read. Otherwise the file is read as above. It is taken once.
  static LoadResult LoadFile(World& world, const std::string& path, StopFaults stops,
                             PreparedScene* prepared);
  /// The same from text; `path` names it in messages and anchors its lookups.
  static LoadResult LoadText(World& world, std::string_view text, const std::string& path);
  /// Loads `path` into a scratch world without awakening anything and lists the empty
  /// references too. Used by `marchline validate`.
  static LoadResult Validate(const std::string& path);
  /// The same from text (the fuzz target uses it).
  static LoadResult ValidateText(std::string_view text, const std::string& path);

  /// The game's own asset folder (default: the source tree's assets/).
  static void SetGameAssetRoot(std::string dir);
  static const std::string& GameAssetRoot();
};

}  // namespace engine
