#pragma once
// SettingsStore: the stored settings (ints and texts by key) in one SQLite file.
// - Reads come from a cache loaded at Open; writes change the cache at once and are queued.
// - Commit() writes the queue in one transaction (WAL journal), so a process killed at any
//   moment keeps every earlier commit whole and loses at most the uncommitted changes.
// - A file that is not a settings database, is corrupt, has another "settings" table or
//   rows Commit could not have written (a key that is not text, a value of another type or
//   out of the int range), is moved aside (with a log line naming both files) and a fresh
//   one is started. Keys and values are bound as parameters.
// - Errors never throw: they are logged and the cache goes on serving the game.
// Not copyable; one per file. PlayerPrefs is the facade the game uses.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// SQLite's full integrity check of the settings file at `path`: "ok" when it is whole, else
/// the first problem found ("cannot open" when it cannot be opened). For tests and tools.
std::string IntegrityCheck(const std::string& path);

class SettingsStore {
 public:
  using Value = std::variant<int, std::string>;

  /// A store kept in memory only (nothing is written).
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens (or creates) the database at `path`; its folder is created if missing. Returns
  /// false, keeping a memory-only store, when the file cannot be used at all.
  bool Open(const std::string& path);
  const std::string& path() const { return path_; }

  std::optional<Value> Get(const std::string& key) const;
  void Set(const std::string& key, Value value);
  void Delete(const std::string& key);
  void DeleteAll();
  const std::map<std::string, Value>& values() const { return cache_; }

  /// Writes the queued changes in one transaction; nothing to do when none are queued.
  void Commit();
  bool hasPending() const { return !ops_.empty(); }

 private:
  struct Op {
    enum Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    Value value;
  };
  struct Db;
  /// Opens the file and checks, reading only, that it is a good settings database.
  bool OpenDb();
  /// Sets the journal and the mark and makes the table (a fresh file).
  bool PrepareDb();
  /// Fills the cache; false when a row is not one that Commit could have written.
  bool LoadCache();
  /// The definition of the file's "settings" table, if it has one.
  std::optional<std::string> TableSql();
  void MoveAside(const std::string& why);
  void Close();

  std::string path_;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value> cache_;
  std::vector<Op> ops_;
};

}  // namespace engine
