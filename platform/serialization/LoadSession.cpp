// Sections (search for the "// ----" lines):
//   files and lookups        asset roots, parsed-file cache, scopes, scene and prefab documents
//   objects and components   objects, their transforms and components, field values
//   deferred references      references and persistent calls wired once the file is read
//   empty references         what `marchline validate` lists: empty references, set-up faults

#include "platform/serialization/LoadSession.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/core/Layers.h"
#include "platform/core/Workers.h"
#include "platform/core/World.h"
#include "platform/serialization/JsonLines.h"
#include "platform/serialization/JsonParts.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/serialization/Reflection.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// The tags are compared whole, so a file with another number after the slash is refused.
constexpr const char* kSceneFormat = "marchline-scene/1";
constexpr const char* kPrefabFormat = "marchline-prefab/1";
// Deeper trees are taken as a broken or hostile file rather than a scene.
constexpr int kMaxDepth = 256;
// JSON deeper than the deepest object tree can be (two levels an object) is refused while it
// is parsed: reading and quoting it would recurse once a level and overflow the stack.
constexpr int kMaxJsonDepth = 2 * kMaxDepth + 64;

/// Whether `text` opens more than `limit` arrays and objects inside each other, brackets in
/// strings aside. A scan before the parse: the parser's per-value callback that could count
/// the same costs a sixth of the parse of a large scene.
bool NestedDeeperThan(std::string_view text, int limit) {
  int open = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The limit itself is allowed: with 576, the 577th bracket open at once ends the scan.
      if (++open > limit) return true;
    } else if (c == ']' || c == '}') {
      // Pairing is not checked here, so the count may fall below zero. The parse that follows
      // refuses such a text at the stray bracket.
      --open;
    }
  }
  return false;
}

// Built on first use and shared by all sessions. SetGameAssetRoot replaces the text through the
// returned reference.
std::string& GameRoot() {
  static std::string root = std::string(MARCHLINE_SOURCE_DIR) + "/assets";
  return root;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Serves asset kinds with the prefix "*", where the text itself says which section to search. An
// empty result means an unknown prefix, which LoadAsset reports.
std::string SectionOf(const std::string& prefix) {
  if (prefix == "material") return "materials";
  if (prefix == "mesh") return "meshes";
  if (prefix == "sound") return "sounds";
  return "";
}

/// "Type.rows[1].cost" (a field as messages name it) as the JSON pointer "/rows/1/cost"
/// below the component's "fields"; "position[1]" as "/position/1".
std::string FieldPointer(const std::string& field, bool dropType) {
  std::string out;
  size_t start = 0;
  if (dropType) {
    size_t dot = field.find('.');
    // A name without a dot speaks of the component as a whole. The empty result leaves the
    // caller's pointer at "fields".
    if (dot == std::string::npos) return "";
    start = dot + 1;
  }
  out += '/';
  for (size_t i = start; i < field.size(); ++i) {
    char c = field[i];
    if (c == '.' || c == '[')
      out += '/';
    else if (c != ']')
      out += c;
  }
  return out;
}

// A value that is not an object answers like one without the key, so callers can look up first and
// check the type afterwards. The pointer leads into the document and lives only as long as it
// does.
const json* Member(const json& j, const std::string& key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
}  // namespace

// ---------------------------------------------------------------- files and lookups

void LoadSession::SetGameAssetRoot(std::string dir) { GameRoot() = std::move(dir); }
const std::string& LoadSession::GameAssetRoot() { return GameRoot(); }

std::string LoadSession::AssetRootOf(const std::string& file) {
  fs::path dir = fs::path(file).parent_path();
  std::string leaf = dir.filename().string();
  // "assets/scenes/a.json" gives "assets", and "assets/a.json" gives the same. "scenes/a.json" has
  // nothing left above it and gives ".".
  if (leaf == "scenes" || leaf == "prefabs") dir = dir.parent_path();
  return dir.empty() ? std::string(".") : dir.string();
}

// Ends in a throw on every path, and callers rely on that: they use the checked value right after
// the call. The message runs from the outside in: file and line, object path, field, problem.
void LoadSession::Fail(const Scope& scope, const std::string& objectPath, const std::string& field,
                       const std::string& problem, const std::string& pointer) const {
  std::string msg = scope.path;
  if (scope.text && !pointer.empty()) {
    // A missing key has no line of its own: the nearest value around it stands in.
    int line = 0;
    // Each round cuts the last segment: if "/objects/0/name" has no line, "/objects/0" is tried,
    // then "/objects". The cut needs a pointer that starts with a slash, which every non-empty
    // pointer must do.
    for (std::string p = pointer; line == 0 && !p.empty(); p.resize(p.rfind('/')))
      line = JsonLines::LineOf(*scope.text, p);
    if (line > 0) msg += ":" + std::to_string(line);
  }
  if (!objectPath.empty()) msg += ": " + objectPath;
  if (!field.empty()) msg += ": " + field;
  throw std::runtime_error(msg + ": " + problem);
}

bool LoadSession::ReadText(const std::string& path, std::string& text) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return false;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // Sizing the text first lets one read take the whole file. If the size cannot be had, the text
  // starts empty and the loop below reads everything.
  text.assign(ec ? 0 : static_cast<size_t>(size), '\0');
  size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), in.get());
  // A file that became shorter after its size was taken leaves no trailing zero bytes.
  text.resize(got);
  // Whatever is beyond the size seen (a file still growing, or one with no size) follows.
  char buffer[1 << 16];
  for (size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;)
    text.append(buffer, n);
  // The loop ends the same way at the end of the file and on a read error, so the error flag
  // decides which it was.
  return !std::ferror(in.get());
}

namespace {
/// Documents kept for the program's life, one per path, and taken again only for the very
/// same text, so an edited file is always read afresh. Never changed once parsed.
struct ParsedFiles {
  // Guards byPath alone. The documents and texts are const and shared, so they are read without it
  // once their pointers are copied out.
  std::mutex mutex;
  std::map<std::string, std::pair<std::shared_ptr<const json>, std::shared_ptr<const std::string>>>
      byPath;
};
ParsedFiles& Parsed() {
  static ParsedFiles files;
  return files;
}
}  // namespace

LoadSession::File LoadSession::ParseFile(std::string_view text, const std::string& path,
                                         JsonParts::Helpers helpers) {
  // One entry a file, however it is named ("assets/assets.json" from a scene, the absolute
  // path from the game's asset table).
  std::error_code ec;
  std::string key = fs::weakly_canonical(path, ec).string();
  if (ec) key = path;
  ParsedFiles& parsed = Parsed();
  {
    std::lock_guard lock(parsed.mutex);
    // The whole text is compared, not a size or time, so two versions of equal length are told
    // apart.
    if (auto it = parsed.byPath.find(key); it != parsed.byPath.end() && *it->second.second == text)
      return File{it->second.first, it->second.second};
  }
  // Parsed without the lock, so a large file does not hold up other threads. Two threads may parse
  // the same text at once; the later one replaces the entry, and the earlier document lives on
  // with its holders. A parse that throws leaves the old entry in place.
  File f = Parse(text, path, helpers);
  std::lock_guard lock(parsed.mutex);
  parsed.byPath[key] = {f.doc, f.text};
  return f;
}

// Turns the exceptions of ParseFile into a null result with `error` set, for callers outside a
// load. On success `error` is left untouched.
std::shared_ptr<const json> LoadSession::ParsedFile(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadText(path, text)) {
    error = path + ": cannot be read";
    return nullptr;
  }
  try {
    return ParseFile(text, path, JsonParts::Helpers::OwnThreads).doc;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

LoadSession::File LoadSession::Parse(std::string_view text, const std::string& path,
                                     JsonParts::Helpers helpers) {
  try {
    File f;
    // A large scene is parsed in parts over the worker threads: the same document, sooner.
    // (Its scan that pairs the brackets bounds their depth as well; only a text it does not
    // take is scanned again.)
    if (auto parts = JsonParts::Parse(text, Workers::Threads(), 0, helpers, kMaxJsonDepth)) {
      f.doc = std::make_shared<const json>(std::move(*parts));
    } else {
      // Checked before the library's parse. The exception is not a parse_error, so it passes the
      // handler below with its message unchanged.
      if (NestedDeeperThan(text, kMaxJsonDepth))
        throw std::runtime_error(path + ": not valid JSON: nested deeper than " +
                                 std::to_string(kMaxJsonDepth) + " levels");
      f.doc = std::make_shared<const json>(json::parse(text.begin(), text.end()));
    }
    // The text is kept beside the document because Fail counts lines in it long after the parse.
    f.text = std::make_shared<const std::string>(text);
    return f;
  } catch (const json::parse_error& e) {
    size_t end = std::min(e.byte, text.size());
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + end, '\n'));
    std::string what = e.what();
    // The library opens its message with a bracketed exception id. Only what follows "] " is of
    // use to someone editing the file.
    auto at = what.find("] ");
    if (at != std::string::npos) what = what.substr(at + 2);
    throw std::runtime_error(path + ":" + std::to_string(line) + ": not valid JSON: " + what);
  }
}

LoadSession::FileStamp LoadSession::StampOf(const std::string& path) {
  // One stat(2) a file: a take checks every file its read looked at, inside its frame.
  FileStamp stamp{path};
  struct stat info {};
  // A missing file, or a path that is no regular file, still gives a stamp with its path, so its
  // absence can be compared later.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<uintmax_t>(info.st_size);
  // Seconds and nanoseconds become one count of nanoseconds: 2 s and 5 ns give 2000000005.
  stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

// While layers are held, each look leaves a stamp, misses included. A miss matters because a file
// that turns up later in an earlier root would change which one is found.
bool LoadSession::Probe(const std::string& path) {
  if (!heldLayers_) return IsFile(path);
  stamps_.push_back(StampOf(path));
  return stamps_.back().exists;
}

int LoadSession::LayerNamed(const std::string& name) {
  if (!heldLayers_) return Layers::NameToLayer(name);
  // Without this an empty name would match the first held layer whose name is empty.
  if (name.empty()) return -1;
  for (int i = 0; i < Layers::kCount; ++i)
    if ((*heldLayers_)[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// Answers from files_ for the rest of the session, so one load sees one state of a file even if it
// is edited meanwhile. A failed read is not remembered. With `mustExist` false it gives an empty
// File, whose null document the caller has to check.
LoadSession::File LoadSession::CachedFile(const std::string& path, bool mustExist) {
  std::string key = Key(path);
  if (auto it = files_.find(key); it != files_.end()) return it->second;
  if (heldLayers_) Probe(path);  // stamped before it is read: a change after it shows
  std::string text;
  if (!ReadText(path, text)) {
    if (mustExist) throw std::runtime_error(path + ": cannot be read");
    return File();
  }
  File file = ParseFile(text, path, helpers_);
  files_[key] = file;
  return file;
}

// The returned reference is kept for long: scope_, loaded_ and the pending entries hold its
// address. The container behind scopes_ therefore must not move its elements when it grows.
LoadSession::Scope& LoadSession::NewScope(const Scope* from, std::string path, const File& file) {
  Scope s;
  s.doc = file.doc;
  s.text = file.text;
  s.assetRoot = from ? from->assetRoot : AssetRootOf(path);
  s.main = from && from->main;
  // Moved last, since AssetRootOf above still reads `path`.
  s.path = std::move(path);
  scopes_.push_back(std::move(s));
  return scopes_.back();
}

const std::string& LoadSession::Key(const std::string& file) const {
  auto it = keys_.find(file);
  if (it != keys_.end()) return it->second;
  std::error_code ec;
  fs::path p = fs::weakly_canonical(file, ec);
  // The canonical form needs the file system, so it is worked out once for each spelling.
  // LookupRoots compares two returned references at once, so adding to keys_ must not move earlier
  // entries. A path that cannot be resolved stands for itself.
  return keys_.emplace(file, ec ? file : p.string()).first->second;
}

std::vector<std::string> LoadSession::LookupRoots(const Scope& from) const {
  // The order is the priority: the loaded file's own root comes before the game's. When both are
  // the same folder it is listed once and not searched twice.
  std::vector<std::string> roots{from.assetRoot};
  if (Key(GameRoot()) != Key(from.assetRoot)) roots.push_back(GameRoot());
  return roots;
}

// Returns the root of a prefab, or null for a scene, whose objects go straight into the world.
// References are still open afterwards; ResolvePending wires them.
GameObject* LoadSession::LoadMain(std::string_view text, const std::string& path) {
  File file = ParseFile(text, path, helpers_);
  if (whenParsed_) whenParsed_();
  const std::shared_ptr<const json>& doc = file.doc;
  Scope& scope = NewScope(nullptr, path, file);
  // Set before any object is read, because inlined prefabs copy it from this scope.
  // EmptyReferences and Faults report only on objects of main scopes.
  scope.main = true;
  const json* format = Member(*doc, "format");
  if (!doc->is_object()) Fail(scope, "", "", "expected a scene or prefab object");
  if (!format || !format->is_string())
    Fail(scope, "", "format", "missing format tag (\"" + std::string(kSceneFormat) + "\")");
  if (*format == kPrefabFormat) {
    GameObject* root = ReadPrefabDoc(scope);
    // Filed under the key Prefab computes, so a reference to this same file finds this root and
    // does not load it a second time.
    prefabs_[Key(path)] = root;
    return root;
  }
  if (*format != kSceneFormat)
    Fail(scope, "", "format",
         "unknown format tag " + QuoteJson(*format) + " (expected \"" + kSceneFormat + "\" or \"" +
             kPrefabFormat + "\")");
  ReadSceneDoc(scope);
  return nullptr;
}

void LoadSession::ReadSceneDoc(Scope& scope) {
  const json& doc = *scope.doc;
  // This loop finishes before the first object is read, so objects can use layer names from
  // "layers" wherever that key stands in the file.
  for (const auto& [key, value] : doc.items()) {
    if (key == "format" || key == "name" || key == "objects") continue;
    if ((key == "prefabs" || key == "assets") && value.is_object()) continue;
    if (key == "prefabs" || key == "assets") Fail(scope, "", key, "expected an object");
    if (key != "layers") Fail(scope, "", "", "a scene has no key \"" + key + "\"");
    if (!value.is_object()) Fail(scope, "", "layers", "expected {\"8\": \"Name\", ...}");
    for (const auto& [number, name] : value.items()) {
      int layer = -1;
      // At most two digits are accepted, which also keeps stoi from overflowing. "8" gives 8, "32"
      // fails the range check below, and "-1" or "x" leave the layer at -1.
      if (number.size() <= 2 && !number.empty() &&
          number.find_first_not_of("0123456789") == std::string::npos)
        layer = std::stoi(number);
      if (layer < 0 || layer >= Layers::kCount || !name.is_string())
        Fail(scope, "", "layers." + number, "expected a layer 0..31 with a name text",
             "/layers/" + number);
      // Held layers belong to this session, and Layers is then not touched. LayerNamed makes the
      // same choice when it looks a name up.
      if (heldLayers_)
        (*heldLayers_)[static_cast<size_t>(layer)] = name.get<std::string>();
      else
        Layers::Set(layer, name.get<std::string>());
    }
  }
  const json* objects = Member(doc, "objects");
  // A scene without "objects" is valid and empty.
  if (!objects) return;
  if (!objects->is_array()) Fail(scope, "", "objects", "expected a list of objects");
  scope_ = &scope;
  for (size_t i = 0; i < objects->size(); ++i)
    ReadObject((*objects)[i], nullptr, false, "", 0, "/objects/" + std::to_string(i));
}

GameObject* LoadSession::ReadPrefabDoc(Scope& scope) {
  const json& doc = *scope.doc;
  if (!doc.is_object() || Member(doc, "format") == nullptr || doc["format"] != kPrefabFormat)
    Fail(scope, "", "format", std::string("expected the format tag \"") + kPrefabFormat + "\"");
  for (const auto& [key, value] : doc.items()) {
    if (key == "format" || key == "name" || key == "object") continue;
    if ((key == "prefabs" || key == "assets") && value.is_object()) continue;
    // Also reached by "prefabs" or "assets" when the value is not an object, hence "of this form".
    Fail(scope, "", key, "a prefab has no key \"" + key + "\" of this form");
  }
  const json* object = Member(doc, "object");
  if (!object) Fail(scope, "", "object", "a prefab needs its \"object\"");
  // A prefab may be loaded while another scope is current. ReadObject, LoadAsset and the Defer
  // methods work on scope_, so it is switched for the read and put back afterwards.
  Scope* outer = scope_;
  scope_ = &scope;
  GameObject& root = ReadObject(*object, nullptr, true, "", 0, "/object");
  // Can be set this late because Target, which needs it, runs for the prefab's own references only
  // in ResolvePending.
  scope.prefabRoot = &root;
  scope_ = outer;
  return &root;
}

// Looks first among the prefabs written inside the file itself, then for a file in each lookup
// root. Each prefab is built once and shared by all references that reach the same key.
GameObject& LoadSession::Prefab(const std::string& name, const Scope& from,
                                const std::string& objectPath, const std::string& field,
                                const std::string& pointer) {
  // A name, not a path: "prefab:../../x" must not reach files outside the prefab folders.
  if (name.empty() || name[0] == '.' || name.find_first_of("/\\") != std::string::npos)
    Fail(from, objectPath, field, "\"" + name + "\" is not a prefab name", pointer);
  const json* inlined = Member(*from.doc, "prefabs");
  inlined = inlined ? Member(*inlined, name) : nullptr;
  if (inlined) {
    // The name is local to its file, so the key joins both: two files can each have an inlined
    // "Crate" without mixing them up.
    std::string key = Key(from.path) + "#" + name;
    if (auto it = prefabs_.find(key); it != prefabs_.end()) return *it->second;
    // Shares the outer document and text, so pointers from "/prefabs/" still lead to the right
    // line. It also takes over the asset root and the main mark.
    Scope& scope = NewScope(&from, from.path, File{from.doc, from.text});
    Scope* outer = scope_;
    scope_ = &scope;
    GameObject& root = ReadObject(*inlined, nullptr, true, "", 0, "/prefabs/" + name);
    scope_ = outer;
    scope.prefabRoot = &root;
    prefabs_[key] = &root;
    return root;
  }
  for (const std::string& root : LookupRoots(from)) {
    std::string file = root + "/prefabs/" + name + ".json";
    if (!Probe(file)) continue;
    std::string key = Key(file);
    if (auto it = prefabs_.find(key); it != prefabs_.end()) return *it->second;
    // A prefab file starts a scope of its own: asset names in it are looked up from its own
    // folder, and it is not main.
    Scope& scope = NewScope(nullptr, file, CachedFile(file, true));
    GameObject* made = ReadPrefabDoc(scope);
    // Entered only after the read, yet a prefab that names itself does not loop: references given
    // to DeferRef wait until ResolvePending, and by then this entry exists.
    prefabs_[key] = made;
    return *made;
  }
  Fail(from, objectPath, field, "no prefab called \"" + name + "\"", pointer);
}

// The file's own "assets" win over assets.json, and the roots follow in the order of LookupRoots.
// A null result means no record of that name in any of them.
const json* LoadSession::FindAsset(const std::string& section, const std::string& name,
                                   const Scope& from) {
  auto lookIn = [&](const json* assets) -> const json* {
    const json* s = assets ? Member(*assets, section) : nullptr;
    return s ? Member(*s, name) : nullptr;
  };
  if (const json* own = lookIn(Member(*from.doc, "assets"))) return own;
  for (const std::string& root : LookupRoots(from)) {
    // A root without assets.json is fine and gives a null document. The record returned from here
    // outlives the local File because files_ holds the same document.
    File file = CachedFile(root + "/assets.json", false);
    if (const json* found = file.doc ? lookIn(file.doc.get()) : nullptr) return found;
  }
  return nullptr;
}

// Looks records up from scope_, so it is to be called only while an object is being read. Its
// errors carry the field alone; the caller adds object path and line.
void LoadSession::LoadAsset(const AssetKind& kind, void* value, const std::string& text,
                            const std::string& field) {
  std::string error;
  size_t colon = text.find(':');
  if (colon == std::string::npos) {
    if (!kind.loadText)
      throw LoadError(field, "expected \"" + kind.prefix + ":Name\", got \"" + text + "\"");
    if (!kind.loadText(value, text, error)) throw LoadError(field, error);
    return;
  }
  // Split at the first colon: "mesh:Crate" asks for "Crate" in "meshes", and "sound:a:b" for
  // "a:b". A kind with the prefix "*" accepts each prefix SectionOf knows, other kinds just their
  // own.
  std::string prefix = text.substr(0, colon), name = text.substr(colon + 1);
  std::string section = kind.prefix == "*" ? SectionOf(prefix) : kind.section;
  if ((kind.prefix != "*" && prefix != kind.prefix) || section.empty())
    throw LoadError(field, "expected \"" + kind.prefix + ":Name\", got \"" + text + "\"");
  const json* record = FindAsset(section, name, *scope_);
  if (!record) throw LoadError(field, "no " + prefix + " called \"" + name + "\"");
  if (!kind.load) throw LoadError(field, kind.prefix + " assets cannot be read from records");
  if (!kind.load(value, section, name, *record, error)) throw LoadError(field, error);
}

// ---------------------------------------------------------------- objects and components

GameObject& LoadSession::ReadObject(const json& o, Transform* parent, bool isTemplate,
                                    const std::string& parentPath, int depth,
                                    const std::string& pointer) {
  // Looked at once for each object, so a long read ends soon after the flag is set. Relaxed order
  // is enough to see the flag itself.
  if (stop_ && stop_->load(std::memory_order_relaxed))
    throw std::runtime_error(scope_->path + ": the read was given up");
  // The root has depth 0, so a depth of 256 still passes and 257 is refused.
  if (depth > kMaxDepth)
    Fail(*scope_, parentPath, "", "objects nested deeper than " + std::to_string(kMaxDepth));
  if (!o.is_object())
    Fail(*scope_, parentPath, "", "expected an object, got " + QuoteJson(o), pointer);
  const json* name = Member(o, "name");
  if (!name || !name->is_string())
    Fail(*scope_, parentPath, "name", "an object needs a name", pointer);
  std::string path = parentPath + "/" + name->get<std::string>();
  GameObject& go = isTemplate ? world_.CreateTemplate(name->get<std::string>(), parent)
                              : world_.CreateGameObject(name->get<std::string>(), parent);
  // Recorded before its children, so loaded_ lists parents first and in file order. The scope is
  // stored too, since scope_ may be another one by the time faults are reported.
  loaded_.push_back({&go, path, scope_});
  ReadObjectKeys(o, go, path, pointer);
  if (const json* components = Member(o, "components")) {
    if (!components->is_array())
      Fail(*scope_, path, "components", "expected a list", pointer + "/components");
    for (size_t i = 0; i < components->size(); ++i)
      ReadComponent((*components)[i], go, path, pointer + "/components/" + std::to_string(i));
  }
  if (const json* children = Member(o, "children")) {
    if (!children->is_array())
      Fail(*scope_, path, "children", "expected a list of objects", pointer + "/children");
    // Children come last, under a parent whose own keys and components are already read. Each one
    // extends the path and the pointer, so an error deep down names its full place.
    for (size_t i = 0; i < children->size(); ++i)
      ReadObject((*children)[i], &go.transform(), isTemplate, path, depth + 1,
                 pointer + "/children/" + std::to_string(i));
  }
  return go;
}

void LoadSession::ReadObjectKeys(const json& o, GameObject& go, const std::string& path,
                                 const std::string& pointer) {
  for (const auto& [key, value] : o.items()) {
    if (key == "name" || key == "components" || key == "children") continue;
    // The code below throws LoadError with just the field; the handler at the end adds file, line
    // and object path for all keys alike.
    try {
      if (key == "tag") {
        if (!value.is_string()) throw LoadError(key, "expected a text, got " + QuoteJson(value));
        go.SetTag(value.get<std::string>());
      } else if (key == "layer") {
        int layer = value.is_number_integer() ? value.get<int>()
                    : value.is_string()       ? LayerNamed(value.get<std::string>())
                                              : -1;
        // The second test catches numbers that do not fit an int: 4294967304 could shrink to 8 and
        // pass the range check. Unknown names and values of other types arrive here as -1.
        if (layer < 0 || layer >= Layers::kCount ||
            (value.is_number_integer() && value.get<long long>() != layer))
          throw LoadError(key, "expected a layer 0..31 or a layer name, got " + QuoteJson(value));
        go.SetLayer(layer);
      } else if (key == "active") {
        if (!value.is_boolean())
          throw LoadError(key, "expected true or false, got " + QuoteJson(value));
        go.SetActive(value.get<bool>());
      } else if (key == "position" || key == "scale") {
        Vector3 v;
        reader_.Read(value, TypeDescOf<Vector3>(), &v, key);
        key == "position" ? go.transform().SetLocalPosition(v) : go.transform().SetLocalScale(v);
      } else if (key == "rotation") {
        Quaternion q;
        reader_.Read(value, TypeDescOf<Quaternion>(), &q, key);
        go.transform().SetLocalRotation(q);
      } else {
        throw LoadError("", "an object has no key \"" + key + "\"");
      }
    } catch (const LoadError& e) {
      // An unknown key has no field, so the pointer is built from the key itself. For
      // "position[1]" it becomes the object's pointer plus "/position/1".
      Fail(*scope_, path, e.field(), e.what(),
           pointer + (e.field().empty() ? "/" + key : FieldPointer(e.field(), false)));
    }
  }
}

void LoadSession::ReadComponent(const json& c, GameObject& go, const std::string& path,
                                const std::string& pointer) {
  // The index is taken from the end of the pointer: "/objects/0/components/1" gives
  // "components[1]". It names the component in errors raised before its type is accepted, and for
  // unknown keys.
  std::string where = "components[" + pointer.substr(pointer.rfind('/') + 1) + "]";
  if (!c.is_object()) Fail(*scope_, path, where, "expected a component object", pointer);
  const json* typeName = Member(c, "type");
  if (!typeName || !typeName->is_string())
    Fail(*scope_, path, where, "a component needs a type", pointer);
  const ComponentType* type = ComponentRegistry::Find(typeName->get<std::string>());
  std::string at = pointer + "/type";
  if (!type) Fail(*scope_, path, where, "unknown component type " + QuoteJson(*typeName), at);
  if (type->name == "Transform")
    Fail(*scope_, path, where, "the Transform is set by position, rotation and scale", at);
  if (!type->create) Fail(*scope_, path, where, type->name + " cannot be made by name", at);
  // All keys are checked before AddComponent, so a misspelt one stops the load before the
  // component is made.
  for (const auto& [key, value] : c.items())
    if (key != "type" && key != "enabled" && key != "fields")
      Fail(*scope_, path, where, "a component has no key \"" + key + "\"", pointer + "/" + key);
  Component& comp = go.AddComponent(*type);
  if (const json* enabled = Member(c, "enabled")) {
    if (!enabled->is_boolean())
      Fail(*scope_, path, type->name + ".enabled", "expected true or false", pointer + "/enabled");
    comp.SetEnabled(enabled->get<bool>());
  }
  const json* fields = Member(c, "fields");
  if (!fields) return;
  const ReflectedClass* cls = ReflectedClasses::Find(*type);
  if (!cls) {
    // An empty "fields" object is accepted for a type without reflection; anything else would be
    // silently lost.
    if (!fields->is_object() || !fields->empty())
      Fail(*scope_, path, type->name, type->name + " has no reflected fields", pointer + "/fields");
    return;
  }
  // DeferRef and DeferCall copy these three into their entries, so they must describe this
  // component before ReadFields starts.
  object_ = &go;
  objectPath_ = path;
  fieldsPointer_ = pointer + "/fields";
  try {
    reader_.ReadFields(*fields, cls->record, cls->self(comp), type->name);
  } catch (const LoadError& e) {
    Fail(*scope_, path, e.field(), e.what(), fieldsPointer_ + FieldPointer(e.field(), true));
  }
}

// ---------------------------------------------------------------- deferred references

void LoadSession::DeferRef(RefBase& ref, const TypeDesc& type, std::string path,
                           std::string field) {
  // Built before `field` is moved away in the next statement.
  std::string pointer = fieldsPointer_ + FieldPointer(field, true);
  refs_.push_back({&ref, &type, std::move(path), std::move(field), objectPath_, std::move(pointer),
                   object_, scope_});
}

// An empty `component` leaves the choice to Resolve, which then takes any component with the
// method. The call must stay in place until then, as with DeferRef.
void LoadSession::DeferCall(PersistentCall& call, std::string path, std::string component,
                            std::string field) {
  std::string pointer = fieldsPointer_ + FieldPointer(field, true);
  calls_.push_back({&call, std::move(path), std::move(component), std::move(field), objectPath_,
                    std::move(pointer), object_, scope_});
}

void LoadSession::ResolvePending() {
  // Resolving may load prefabs, which add their own pending entries at the back.
  size_t r = 0, c = 0;
  // Each entry is copied out before it is resolved, because new entries may move the old ones. The
  // outer loop is needed because a call can load a prefab whose references land in refs_ after the
  // first inner loop has ended.
  while (r < refs_.size() || c < calls_.size()) {
    while (r < refs_.size()) Resolve(PendingRef(refs_[r++]));
    while (c < calls_.size()) Resolve(PendingCall(calls_[c++]));
  }
}

GameObject* LoadSession::Target(const std::string& path, GameObject* holder, const Scope& scope,
                                const std::string& objectPath, const std::string& field,
                                const std::string& pointer) {
  // "prefab:Crate" drops its first 7 characters and asks for "Crate". Other paths are resolved
  // from the holder, the world's roots and the root of the prefab being read, if there is one.
  if (path.starts_with("prefab:"))
    return &Prefab(path.substr(7), scope, objectPath, field, pointer);
  GameObject* go = ObjectPath::Resolve(path, holder, world_.roots(), scope.prefabRoot);
  // Callers use the result without a null check; a path that leads nowhere ends here.
  if (!go) Fail(scope, objectPath, field, "no object at \"" + path + "\"", pointer);
  return go;
}

void LoadSession::Resolve(const PendingRef& p) {
  GameObject* go = Target(p.path, p.holder, *p.scope, p.objectPath, p.field, p.pointer);
  // Each object has a transform, so these two kinds cannot fail once the object is found. Other
  // kinds need a component of the right type on it.
  switch (p.type->kind) {
    case FieldKind::ObjectRef:
      p.ref->Reset(go);
      return;
    case FieldKind::TransformRef:
      p.ref->Reset(&go->transform());
      return;
    default:
      break;
  }
  Component* c = p.type->pickComponent(*go);
  if (!c) {
    // Takes the last word of the type's name for the message. Without a space, rfind gives npos,
    // adding 1 wraps to 0, and the whole name is used.
    std::string wanted = p.type->name.substr(p.type->name.rfind(' ') + 1);
    Fail(*p.scope, p.objectPath, p.field, "\"" + p.path + "\" has no " + wanted, p.pointer);
  }
  p.ref->Reset(c);
}

void LoadSession::Resolve(const PendingCall& p) {
  GameObject* go = Target(p.path, p.holder, *p.scope, p.objectPath, p.field, p.pointer);
  // The first match in component order wins, so if two components have the method, the earlier one
  // is called unless `component` names the other.
  for (const auto& c : go->components()) {
    if (!p.component.empty() && c->type().name != p.component) continue;
    if (!c->type().FindMethod(p.call->method)) continue;
    p.call->target.Reset(c.get());
    return;
  }
  std::string of = p.component.empty() ? "no component" : "no " + p.component;
  Fail(*p.scope, p.objectPath, p.field,
       of + " of \"" + p.path + "\" has a method \"" + p.call->method + "\"", p.pointer);
}

// ---------------------------------------------------------------- empty references

namespace {
// Walks lists and records down to the references and builds the name on the way, such as
// "Shop.rows[1].item". An optional field makes everything below it optional, so an empty reference
// inside is not listed.
void CollectEmpty(const TypeDesc& type, void* value, const std::string& field, bool optional,
                  const std::string& where, std::vector<std::string>& out) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef:
      if (!optional && !*type.ref(value)) out.push_back(where + ": " + field + ": empty reference");
      return;
    case FieldKind::List:
      for (size_t i = 0, n = type.size(value); i < n; ++i)
        CollectEmpty(*type.element, type.at(value, i), field + "[" + std::to_string(i) + "]",
                     optional, where, out);
      return;
    case FieldKind::Record:
      for (const FieldDesc& f : type.record->fields)
        CollectEmpty(*f.type, f.at(value), field + "." + f.name, optional || f.optional, where,
                     out);
      return;
    default:
      return;
  }
}
}  // namespace

// To be called after ResolvePending: until then deferred references are not yet set and would be
// listed as empty.
std::vector<std::string> LoadSession::EmptyReferences() const {
  std::vector<std::string> out;
  for (const Loaded& l : loaded_) {
    // Leaves out objects from separate prefab files. Inlined prefabs stay in, as they share the
    // mark of the file that holds them.
    if (!l.scope->main) continue;
    for (const auto& c : l.object->components()) {
      const ReflectedClass* cls = ReflectedClasses::Find(c->type());
      // A component without reflection has no field list to walk.
      if (!cls) continue;
      void* self = cls->self(*c);
      for (const FieldDesc& f : cls->record.fields)
        CollectEmpty(*f.type, f.at(self), c->type().name + "." + f.name, f.optional,
                     l.scope->path + ": " + l.path, out);
    }
  }
  return out;
}

// Runs the checks registered with each reflected class on the loaded components, either the
// stopping ones or the general ones. They see the fields as they are now, so wired references
// count only after ResolvePending.
std::vector<std::string> LoadSession::Faults(bool stoppingOnly) const {
  std::vector<std::string> out;
  std::vector<std::string> faults;
  for (const Loaded& l : loaded_) {
    if (!l.scope->main) continue;
    for (const auto& c : l.object->components()) {
      const ReflectedClass* cls = ReflectedClasses::Find(c->type());
      if (!cls) continue;
      const auto& checks = stoppingOnly ? cls->record.stopChecks : cls->record.checks;
      if (checks.empty()) continue;
      void* self = cls->self(*c);
      for (const auto& check : checks) {
        // The list is reused, and without clearing it the faults of one check would be reported
        // again after the next.
        faults.clear();
        check(self, faults);
        for (const std::string& f : faults)
          out.push_back(l.scope->path + ": " + l.path + ": " + c->type().name + "." + f);
      }
    }
  }
  return out;
}

std::vector<std::string> LoadSession::SetupFaults() const { return Faults(false); }
std::vector<std::string> LoadSession::StoppingFaults() const { return Faults(true); }

}  // namespace engine
