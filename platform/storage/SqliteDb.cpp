/*
 * Wraps the SQLite C calls and turns their result codes into decisions and player-facing text.
 * Open switches on extended codes, which is why the classifiers below mask with 0xff to get back
 * the primary code. Queries run through a temporary Statement, so results are copied out before it
 * is finalised.
 */
#include "platform/storage/SqliteDb.h"

#include <cerrno>

namespace engine::sqlite {

int Connection::Open(const std::string& path, int flags) {
  sqlite3_close_v2(handle);
  handle = nullptr;
  // SQLite usually hands back a handle even when opening fails; it is kept so that the error can
  // be queried and the handle closed later.
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (handle) sqlite3_extended_result_codes(handle, 1);
  return rc;
}

int Connection::Exec(const char* sql) {
  return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
}

int Connection::Scalar(const char* sql, long long& out) {
  Statement s(handle, sql);
  int rc = s.Step();
  // A query that yields no row is reported as corruption, and `out` keeps its old value.
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = sqlite3_column_int64(s.get(), 0);
  return SQLITE_OK;
}

int Connection::Text(const char* sql, std::string& out) {
  Statement s(handle, sql);
  int rc = s.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  const unsigned char* t = sqlite3_column_text(s.get(), 0);
  out = t ? reinterpret_cast<const char*>(t) : "";
  return SQLITE_OK;
}

void Connection::EndFailedTransaction() {
  // Some errors make SQLite roll back by itself; autocommit is then on again and a second ROLLBACK
  // would fail.
  if (handle && !sqlite3_get_autocommit(handle)) Exec("ROLLBACK");
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string DescribeProblem(int rc, int systemErrno) {
  // The system error is tested first, so an SQLITE_IOERR caused by ENOSPC reads "disk full" and
  // not "disk error".
  if (systemErrno == ENOSPC || systemErrno == EDQUOT || (rc & 0xff) == SQLITE_FULL)
    return "disk full";
  if (systemErrno == EROFS) return "the disk is read-only";
  if (IsBusy(rc)) return "the save is in use by another program";
  switch (rc & 0xff) {
    case SQLITE_READONLY:
      return "the save is read-only";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "no permission to write the save";
    case SQLITE_CANTOPEN:
      return systemErrno == EACCES || systemErrno == EPERM ? "no permission to write the save"
                                                           : "the save cannot be opened";
    case SQLITE_IOERR:
      return "disk error";
    default:
      return sqlite3_errstr(rc);
  }
}

}  // namespace engine::sqlite
