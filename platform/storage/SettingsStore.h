#pragma once
// SettingsStore: the stored settings (ints and texts by key) in one SQLite file.
// - Reads come from a cache loaded at Open; writes change the cache at once and are kept
//   pending, merged by key (a later write of a key replaces an earlier one).
// - Commit() writes what is pending in one transaction (WAL journal), so a process killed at
//   any moment keeps every earlier commit whole and loses at most the uncommitted changes.
// - A commit that fails (the file locked by another program, read-only, no permission, disk
//   full, a disk error) keeps its changes pending: later commits retry them together with
//   newer ones. A frame's commit waits at most about a millisecond for a lock (kFrameWait);
//   Flush() at exit waits up to kExitWait. One log line per failure episode, and one when
//   saving works again.
// - Open moves a file aside (a log line names both files) only when it is not ours or is
//   damaged: not a database, corrupt, failing SQLite's quick check, another application id
//   or another "settings" table. A file that cannot be written (or read) now is never moved
//   and never emptied: the game plays with what could be read, and saving is retried.
// - Rows are read key by key: a value of another type, or outside the 32-bit int range, is
//   missing for that key alone (its default), with one log line for all such keys.
// - Errors never throw. Keys and values are bound as parameters.
// Not copyable; one per file. PlayerPrefs is the facade the game uses.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

namespace sqlite {
struct Connection;
}

/// SQLite's full integrity check of the settings file at `path`: "ok" when it is whole, else
/// the first problem found ("cannot open" when it cannot be opened). For tests and tools.
std::string IntegrityCheck(const std::string& path);

class SettingsStore {
 public:
  using Value = std::variant<int, std::string>;
  using Millis = std::chrono::milliseconds;

  /// Lock wait of a frame's commit; a lock held longer leaves the changes pending.
  static constexpr Millis kFrameWait{1};
  /// How long the last commit (exit, Open of another file) keeps trying.
  static constexpr Millis kExitWait{2000};
  /// Lock wait while the file is read at Open (a start-up may wait for a short write).
  static constexpr Millis kOpenWait{2000};

  /// A store kept in memory only (nothing is written).
  SettingsStore();
  /// Flushes what is pending (up to kExitWait).
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens (or creates) the database at `path`; its folder is created if missing. Returns
  /// false when nothing could be read from it (a new file that cannot be made yet, or an
  /// existing one that cannot be read): the store then starts empty and, for an existing
  /// file, never writes to it, so the progress in it is kept.
  bool Open(const std::string& path);
  const std::string& path() const { return path_; }

  std::optional<Value> Get(const std::string& key) const;
  void Set(const std::string& key, Value value);
  void Delete(const std::string& key);
  void DeleteAll();
  const std::map<std::string, Value>& values() const { return cache_; }

  /// A frame's commit: writes what is pending in one transaction, waiting at most
  /// kFrameWait for a lock. After a failure other than a lock, tries again only once
  /// `retryInterval` has passed. True when nothing is left pending.
  bool Commit();
  /// Keeps trying to write what is pending for up to `wait` (exit). True when it did.
  bool Flush(Millis wait = kExitWait);
  bool hasPending() const { return wipe_ || !changes_.empty(); }

  /// Why the stored progress cannot be saved now ("disk full", "the save is read-only",
  /// ...), or empty when it can. Set from the failing commit (or Open) until one succeeds.
  const std::string& problem() const { return problem_; }
  /// When the current problem began (steady clock); meaningless without a problem.
  std::chrono::steady_clock::time_point problemSince() const { return problemSince_; }
  /// Pause between retries after a failure other than a lock (default 1 s; tests use 0);
  /// a try already waiting comes at most `interval` from now.
  void SetRetryInterval(Millis interval);
  /// How long the destructor and Open keep trying to write what is pending (kExitWait).
  void SetExitWait(Millis wait) { exitWait_ = wait; }

 private:
  using Db = sqlite::Connection;
  enum class Found { Good, Damaged, Unavailable };

  /// Opens the file, checks that it is good settings and loads the cache.
  Found Load(std::string& why);
  /// The checks and the cache load, on the connection just opened.
  Found Read(std::string& why);
  /// Damaged or unavailable, by SQLite's result code, with what it means in `why`.
  Found Classify(int rc, std::string& why);
  /// The definition of the file's "settings" table, if it has one.
  int TableSql(std::optional<std::string>& out);
  /// Fills the cache from the rows (each key on its own); false with `rc` on a read error.
  bool LoadCache(int& rc);
  /// Makes the file ready for writes: journal, mark and table, each only when missing.
  int PrepareForWrites();
  /// A fresh connection for writing after a failure (the old one may be read-only).
  int Reconnect();
  /// Writes every pending change in one transaction; SQLite's result code.
  int WritePending();
  /// One try, waiting at most `wait` for a lock; true when nothing is left pending.
  bool TryWrite(Millis wait);
  /// Notes a failed write: the problem (`problem` when it is known better than `rc` says),
  /// its log line (once an episode) and the next try.
  void Failed(int rc, const std::string& problem = "");
  void MoveAside(const std::string& why);
  void Close();

  std::string path_;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value> cache_;
  bool wipe_ = false;                                    // pending: delete every key first
  std::map<std::string, std::optional<Value>> changes_;  // pending: key -> value (none: delete)
  bool readFailed_ = false;      // the file could not be read at Open: never written this session
  bool reconnect_ = false;       // the next attempt opens a fresh connection
  bool gaveUp_ = false;          // the last Flush failed and nothing changed since
  bool readAsItStands_ = false;  // read without its journal (that could not be opened)
  int problemRc_ = 0;            // SQLite's result of the last failed read at Open
  std::string problem_;
  std::chrono::steady_clock::time_point problemSince_, nextTry_;
  Millis retryInterval_{1000};
  Millis exitWait_ = kExitWait;
};

}  // namespace engine
