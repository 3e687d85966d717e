#pragma once
// SqliteDb: the thin SQLite layer under SettingsStore (not for game code): a connection, a
// prepared statement that finalises itself, and what a result code means for the save.
#include <sqlite3.h>

#include <optional>
#include <string>

namespace engine::sqlite {

/// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  /// The result of preparing it (SQLITE_OK when ok()).
  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  void Text(int i, const std::string& s) {
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int Step() { return stmt_ ? sqlite3_step(stmt_) : rc_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_MISUSE;
};

/// A connection, closed with the object. Every call returns SQLite's (extended) result code.
struct Connection {
  sqlite3* handle = nullptr;
  ~Connection() { sqlite3_close_v2(handle); }
  int Open(const std::string& path, int flags);
  int Exec(const char* sql);
  /// The single integer a pragma or query returns.
  int Scalar(const char* sql, long long& out);
  int Text(const char* sql, std::string& out);
  /// Rolls back a transaction a failed statement left open.
  void EndFailedTransaction();
};

/// The file is damaged or not a database (as opposed to locked, read-only, full, ...).
bool IsDamage(int rc);
/// A lock held by another connection: worth retrying on the next frame.
bool IsBusy(int rc);
/// What a failed open or write means for the player, e.g. "disk full", "the save is
/// read-only". `systemErrno` is sqlite3_system_errno of the connection (0 if unknown).
std::string DescribeProblem(int rc, int systemErrno);

}  // namespace engine::sqlite
