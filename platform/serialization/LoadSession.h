#pragma once
// LoadSession: one load of a scene or prefab file into a World, with every prefab and asset
// file it pulls in. Objects are made first; references and persistent listeners are resolved
// afterwards (ResolvePending), so they may point anywhere in the tree. Any problem throws
// std::runtime_error with the whole message ("file: /Object/Path: Type.field: problem").
// Used by SceneLoader inside a World::LoadScope, which drops everything on failure.
//
// Sections: files and lookups | objects and components | deferred references | empty refs.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/serialization/FieldReader.h"
#include "platform/serialization/JsonParts.h"

namespace engine {

class GameObject;
class Transform;
class World;

class LoadSession final : public FieldReader::Context {
 public:
  explicit LoadSession(World& world) : world_(world), reader_(*this) {}

  /// Reads a scene or prefab file's text; `path` names it and anchors its lookups.
  /// Returns the template root for a prefab, nullptr for a scene.
  GameObject* LoadMain(std::string_view text, const std::string& path);
  /// Resolves every reference and listener made so far (loading the prefabs they name).
  void ResolvePending();
  /// "file: /Path: Type.field: empty reference" for each reference field of the main file's
  /// objects that is left empty (fields marked Optional are skipped).
  std::vector<std::string> EmptyReferences() const;
  /// "file: /Path: Type.<fault>" for each fault the classes' set-up checks (Reflection::Check)
  /// find on the main file's objects.
  std::vector<std::string> SetupFaults() const;
  /// The same for the checks whose faults stop the game (Reflection::CheckStops).
  std::vector<std::string> StoppingFaults() const;

  /// What a file looked like when a load looked at it: whether it existed, its size and its
  /// modification time. Equal stamps now and then: the load would read the same.
  struct FileStamp {
    std::string path;
    bool exists = false;
    uintmax_t size = 0;
    int64_t modified = 0;  // nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const std::string& path);
  using LayerNames = std::array<std::string, Layers::kCount>;
  /// A load into a holding world away from the frame: layer names are looked up in and set
  /// on `layers` (the program's names as they stood when the load was asked for, which the
  /// load that adopts it sets for good) instead of the program's, and every file looked at is
  /// stamped (fileStamps) before it is read, so a change since is seen. Before LoadMain.
  void HoldAway(LayerNames& layers) { heldLayers_ = &layers; }
  /// The read gives up (throws) at its next object once `*stop` is true (held away only).
  void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }
  const std::vector<FileStamp>& fileStamps() const { return stamps_; }
  /// Large files are parsed with the worker pool's help (JsonParts::Helpers::Pool) instead of
  /// threads of their own: for a read on the thread that runs the frames while no frame
  /// runs (start-up). Before LoadMain.
  void ParseOnPool() { helpers_ = JsonParts::Helpers::Pool; }
  /// `fn` runs in LoadMain once the file is parsed, before anything is made of it.
  void WhenParsed(std::function<void()> fn) { whenParsed_ = std::move(fn); }

  /// The game's own asset folder (assets/), the last place names are looked up.
  static void SetGameAssetRoot(std::string dir);
  static const std::string& GameAssetRoot();
  /// The folder above `file`'s scenes/ or prefabs/ folder, else the file's own folder.
  static std::string AssetRootOf(const std::string& file);
  /// The whole of a file; false when it cannot be read.
  static bool ReadText(const std::string& path, std::string& text);
  /// The document of a JSON file through the same cache (parsed once while its text stays
  /// the same); nullptr with `error` when it cannot be read or is not valid JSON.
  static std::shared_ptr<const nlohmann::json> ParsedFile(const std::string& path,
                                                          std::string& error);

  // FieldReader::Context
  void DeferRef(RefBase& ref, const TypeDesc& type, std::string path, std::string field) override;
  void DeferCall(PersistentCall& call, std::string path, std::string component,
                 std::string field) override;
  void LoadAsset(const AssetKind& kind, void* value, const std::string& text,
                 const std::string& field) override;
  int LayerNamed(const std::string& name) override;

 private:
  /// The faults of every check (or of the stopping ones only) on the main file's objects.
  std::vector<std::string> Faults(bool stoppingOnly) const;
  /// A file, or one prefab inside a file: where names are looked up and "/" starts.
  struct File {
    std::shared_ptr<const nlohmann::json> doc;
    std::shared_ptr<const std::string> text;  // for line numbers in messages
  };
  struct Scope {
    std::string path;       // the file, for messages
    std::string assetRoot;  // its asset root folder
    std::shared_ptr<const nlohmann::json> doc;
    std::shared_ptr<const std::string> text;
    GameObject* prefabRoot = nullptr;  // set for prefabs: "/..." starts here
    bool main = false;                 // the file being loaded or validated
  };
  struct PendingRef {
    RefBase* ref;
    const TypeDesc* type;
    std::string path, field, objectPath, pointer;
    GameObject* holder;
    const Scope* scope;
  };
  struct PendingCall {
    PersistentCall* call;
    std::string path, component, field, objectPath, pointer;
    GameObject* holder;
    const Scope* scope;
  };
  struct Loaded {
    GameObject* object;
    std::string path;
    const Scope* scope;
  };

  // files and lookups
  /// The document of `text`; a file parsed before with the same text (a reloaded scene, its
  /// prefabs) is not parsed again.
  static File ParseFile(std::string_view text, const std::string& path, JsonParts::Helpers helpers);
  static File Parse(std::string_view text, const std::string& path, JsonParts::Helpers helpers);
  File CachedFile(const std::string& path, bool mustExist);
  /// Whether `path` is a file (stamped when held away).
  bool Probe(const std::string& path);
  Scope& NewScope(const Scope* from, std::string path, const File& file);
  void ReadSceneDoc(Scope& scope);
  GameObject* ReadPrefabDoc(Scope& scope);
  GameObject& Prefab(const std::string& name, const Scope& from, const std::string& objectPath,
                     const std::string& field, const std::string& pointer);
  const nlohmann::json* FindAsset(const std::string& section, const std::string& name,
                                  const Scope& from);
  std::vector<std::string> LookupRoots(const Scope& from) const;
  /// The canonical form of `file`, which names it in the caches; resolved once a session.
  const std::string& Key(const std::string& file) const;
  /// Throws the message; `pointer` (a JSON pointer into the scope's file) adds the line.
  [[noreturn]] void Fail(const Scope& scope, const std::string& objectPath,
                         const std::string& field, const std::string& problem,
                         const std::string& pointer = "") const;

  // objects and components
  GameObject& ReadObject(const nlohmann::json& o, Transform* parent, bool isTemplate,
                         const std::string& parentPath, int depth, const std::string& pointer);
  void ReadObjectKeys(const nlohmann::json& o, GameObject& go, const std::string& path,
                      const std::string& pointer);
  void ReadComponent(const nlohmann::json& c, GameObject& go, const std::string& path,
                     const std::string& pointer);

  // deferred references
  void Resolve(const PendingRef& p);
  void Resolve(const PendingCall& p);
  GameObject* Target(const std::string& path, GameObject* holder, const Scope& scope,
                     const std::string& objectPath, const std::string& field,
                     const std::string& pointer);

  World& world_;
  FieldReader reader_;
  std::deque<Scope> scopes_;
  Scope* scope_ = nullptr;                      // the scope being read
  GameObject* object_ = nullptr;                // the object whose fields are being read
  std::string objectPath_;                      // its path, for messages
  std::string fieldsPointer_;                   // JSON pointer of its component's "fields"
  std::map<std::string, GameObject*> prefabs_;  // by source ("file" or "file#Name")
  std::map<std::string, File> files_;           // parsed, by path
  /// Key of every path asked about.
  mutable std::map<std::string, std::string> keys_;
  std::vector<PendingRef> refs_;
  std::vector<PendingCall> calls_;
  std::vector<Loaded> loaded_;
  LayerNames* heldLayers_ = nullptr;  // set: loading into a holding world
  std::vector<FileStamp> stamps_;     // held away: every file looked at
  const std::atomic<bool>* stop_ = nullptr;
  JsonParts::Helpers helpers_ = JsonParts::Helpers::OwnThreads;
  std::function<void()> whenParsed_;
};

}  // namespace engine
