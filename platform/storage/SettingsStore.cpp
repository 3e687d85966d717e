#include "platform/storage/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// "MLST" in the header marks a Marchline settings file; anything else with tables is foreign.
constexpr int kApplicationId = 0x4D4C5354;
#define MARCHLINE_SETTINGS_TABLE \
  " settings ( key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID"
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS" MARCHLINE_SETTINGS_TABLE;
// The table as SQLite keeps its definition: a file of ours with another "settings" table
// (another version, or damage) could not take our writes, so it is not trusted.
constexpr const char* kTableSql = "CREATE TABLE" MARCHLINE_SETTINGS_TABLE;
#undef MARCHLINE_SETTINGS_TABLE

/// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void Text(int i, const std::string& s) {
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace

struct SettingsStore::Db {
  sqlite3* handle = nullptr;
  ~Db() { sqlite3_close_v2(handle); }
  bool Exec(const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) Log::Error("settings: {} failed: {}", sql, error ? error : "?");
    sqlite3_free(error);
    return rc == SQLITE_OK;
  }
  /// The single integer a pragma or query returns, or nullopt on error.
  std::optional<long long> Scalar(const char* sql) {
    Statement s(handle, sql);
    if (!s.ok() || s.Step() != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
  }
  std::string Text(const char* sql) {
    Statement s(handle, sql);
    if (!s.ok() || s.Step() != SQLITE_ROW) return sqlite3_errmsg(handle);
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
};

std::string IntegrityCheck(const std::string& path) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return "cannot open";
  }
  std::string result;
  {
    Statement check(handle, "PRAGMA integrity_check");
    const unsigned char* text =
        check.Step() == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
    result = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(handle);
  }
  sqlite3_close(handle);
  return result;
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() {
  Commit();
  Close();
}

void SettingsStore::Close() { db_.reset(); }

bool SettingsStore::Open(const std::string& path) {
  Commit();
  Close();
  cache_.clear();
  ops_.clear();
  path_ = path;
  std::error_code ec;
  fs::path dir = fs::path(path).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  // Nothing is written to the file before it is found good, so a copy aside is as it was.
  if (OpenDb() && LoadCache() && PrepareDb()) return true;
  // Two tries: the first failure moves the file aside, the second starts a fresh one.
  MoveAside("it is not a settings database or is damaged");
  if (OpenDb() && LoadCache() && PrepareDb()) return true;
  Log::Error("settings: cannot use {}; settings are kept in memory only", path);
  Close();
  cache_.clear();
  return false;
}

bool SettingsStore::OpenDb() {
  Close();
  db_ = std::make_unique<Db>();
  int rc = sqlite3_open_v2(path_.c_str(), &db_->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(db_->handle, 2000);
  std::optional<long long> tables = db_->Scalar("SELECT count(*) FROM sqlite_master");
  std::optional<long long> appId = db_->Scalar("PRAGMA application_id");
  if (!tables || !appId) return false;                        // not a database at all
  if (*tables > 0 && *appId != kApplicationId) return false;  // someone else's database
  if (db_->Text("PRAGMA quick_check") != "ok") return false;
  std::optional<std::string> table = TableSql();
  return !table || *table == kTableSql;
}

bool SettingsStore::PrepareDb() {
  return db_->Exec("PRAGMA journal_mode=WAL") && db_->Exec("PRAGMA synchronous=NORMAL") &&
         db_->Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
         db_->Exec(kSchema);
}

std::optional<std::string> SettingsStore::TableSql() {
  Statement s(db_->handle,
              "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  const unsigned char* sql = sqlite3_column_text(s.get(), 0);
  return sql ? reinterpret_cast<const char*>(sql) : "";
}

namespace {
std::string ColumnText(sqlite3_stmt* s, int column) {
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                     static_cast<size_t>(sqlite3_column_bytes(s, column)));
}
}  // namespace

bool SettingsStore::LoadCache() {
  if (!TableSql()) return true;  // a new file: PrepareDb makes the table
  Statement s(db_->handle, "SELECT key, ivalue, svalue FROM settings");
  if (!s.ok()) return false;
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    // Each row is what Commit writes: a text key and either an int or a text. Anything else
    // is damage the quick check cannot see.
    const int ivalue = sqlite3_column_type(s.get(), 1);
    const int svalue = sqlite3_column_type(s.get(), 2);
    if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) return false;
    const std::string key = ColumnText(s.get(), 0);
    if (svalue == SQLITE_TEXT && ivalue == SQLITE_NULL) {
      cache_[key] = ColumnText(s.get(), 2);
      continue;
    }
    if (ivalue != SQLITE_INTEGER || svalue != SQLITE_NULL) return false;
    const long long v = sqlite3_column_int64(s.get(), 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    cache_[key] = static_cast<int>(v);
  }
  return rc == SQLITE_DONE;
}

void SettingsStore::MoveAside(const std::string& why) {
  Close();
  cache_.clear();
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string aside = path_ + ".broken-" + std::to_string(stamp);
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n)
    aside = path_ + ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  // The journal files belong to the old file; a fresh database must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code e2;
    if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, aside + suffix, e2);
  }
  Log::Warn("settings: {} moved aside to {} ({}); starting fresh settings", path_, aside, why);
}

std::optional<SettingsStore::Value> SettingsStore::Get(const std::string& key) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  return it->second;
}

void SettingsStore::Set(const std::string& key, Value value) {
  cache_[key] = value;
  ops_.push_back({Op::Set, key, std::move(value)});
}

void SettingsStore::Delete(const std::string& key) {
  cache_.erase(key);
  ops_.push_back({Op::Delete, key, 0});
}

void SettingsStore::DeleteAll() {
  cache_.clear();
  ops_.clear();  // earlier changes of this frame are wiped anyway
  ops_.push_back({Op::DeleteAll, "", 0});
}

void SettingsStore::Commit() {
  if (ops_.empty()) return;
  if (!db_) {
    ops_.clear();  // memory only
    return;
  }
  std::vector<Op> ops = std::move(ops_);
  ops_.clear();
  if (!db_->Exec("BEGIN IMMEDIATE")) return;
  Statement set(
      db_->handle,
      "INSERT INTO settings(key, ivalue, svalue) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET ivalue = excluded.ivalue, svalue = excluded.svalue");
  Statement del(db_->handle, "DELETE FROM settings WHERE key = ?1");
  Statement all(db_->handle, "DELETE FROM settings");
  bool ok = set.ok() && del.ok() && all.ok();
  for (const Op& op : ops) {
    if (!ok) break;
    Statement& s = op.kind == Op::Set ? set : op.kind == Op::Delete ? del : all;
    sqlite3_reset(s.get());
    sqlite3_clear_bindings(s.get());
    if (op.kind != Op::DeleteAll) s.Text(1, op.key);
    if (op.kind == Op::Set) {
      if (const int* i = std::get_if<int>(&op.value))
        sqlite3_bind_int64(s.get(), 2, *i);
      else
        s.Text(3, std::get<std::string>(op.value));
    }
    ok = s.Step() == SQLITE_DONE;
  }
  if (ok && db_->Exec("COMMIT")) return;
  Log::Error("settings: commit to {} failed: {}", path_, sqlite3_errmsg(db_->handle));
  db_->Exec("ROLLBACK");
}

}  // namespace engine
