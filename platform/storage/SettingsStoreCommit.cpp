// SettingsStore, writing: pending changes merged by key, one transaction per commit, and a
// failed commit kept for the next try (a fresh connection after anything but a lock).
#include <thread>

#include "platform/core/Log.h"
#include "platform/storage/SettingsSchema.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/SqliteDb.h"

namespace engine {

using sqlite::Statement;
using SaveClock = std::chrono::steady_clock;

void SettingsStore::Set(const std::string& key, Value value) {
  cache_[key] = value;
  changes_[key] = std::move(value);
  gaveUp_ = false;
}

void SettingsStore::Delete(const std::string& key) {
  cache_.erase(key);
  // An empty value is recorded instead of dropping the entry, because the row may already be in
  // the file and WritePending has to delete it there.
  changes_[key] = std::nullopt;
  gaveUp_ = false;
}

void SettingsStore::DeleteAll() {
  cache_.clear();
  changes_.clear();  // earlier changes are wiped anyway
  // WritePending runs the wipe before the changes, so a key set after this call survives:
  // DeleteAll, then Set("a", 1), leaves just that row.
  wipe_ = true;
  gaveUp_ = false;
}

int SettingsStore::PrepareForWrites() {
  // SQLite may fall back to a read-only connection when asked for a writable one, so a successful
  // open does not prove that writes will work.
  if (sqlite3_db_readonly(db_->handle, "main") == 1) return SQLITE_READONLY;
  std::string mode;
  int rc = db_->Text("PRAGMA journal_mode", mode);
  // A file that cannot take the WAL journal keeps its rollback journal, atomic as well.
  if (rc == SQLITE_OK && mode != "wal") rc = db_->Text("PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return rc;
  db_->Exec("PRAGMA synchronous=NORMAL");
  long long appId = 0;
  std::optional<std::string> table;
  if ((rc = db_->Scalar("PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = TableSql(table)) != SQLITE_OK)
    return rc;
  if (table && appId == settings::kApplicationId) return SQLITE_OK;
  const std::string mark = "PRAGMA application_id=" + std::to_string(settings::kApplicationId);
  // The id and the table go in together, so a kill between the two steps leaves neither. The
  // journal mode is settled earlier because SQLite cannot switch to WAL inside a transaction.
  if ((rc = db_->Exec("BEGIN IMMEDIATE")) != SQLITE_OK) return rc;
  if ((rc = db_->Exec(mark.c_str())) == SQLITE_OK &&
      (rc = db_->Exec(settings::kSchema)) == SQLITE_OK)
    rc = db_->Exec("COMMIT");
  if (rc != SQLITE_OK) db_->EndFailedTransaction();
  return rc;
}

int SettingsStore::Reconnect() {
  db_ = std::make_unique<Db>();
  int rc = db_->Open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_timeout(db_->handle, static_cast<int>(kFrameWait.count()));
  std::optional<std::string> table;
  // The table must be looked up before PrepareForWrites creates it; afterwards a new file would
  // look like an old one and receive only the pending keys.
  if ((rc = TableSql(table)) != SQLITE_OK || (rc = PrepareForWrites()) != SQLITE_OK) return rc;
  if (!table) {
    // A file made only now (it was missing, or could not be made at the start) takes every
    // setting, not just the pending ones.
    wipe_ = true;
    // No pending deletion is lost here, since deleted keys have already left the cache. With a=1
    // and b=2 cached and only b pending, both are now written.
    changes_.clear();
    for (const auto& [key, value] : cache_) changes_[key] = value;
  }
  return SQLITE_OK;
}

int SettingsStore::WritePending() {
  // Taking the write lock at the start makes a lock held elsewhere show up here, before any row is
  // touched.
  int rc = db_->Exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  Statement set(
      db_->handle,
      "INSERT INTO settings(key, ivalue, svalue) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET ivalue = excluded.ivalue, svalue = excluded.svalue");
  Statement del(db_->handle, "DELETE FROM settings WHERE key = ?1");
  if (!set.ok() || !del.ok()) rc = set.ok() ? del.prepareResult() : set.prepareResult();
  if (rc == SQLITE_OK && wipe_) rc = db_->Exec("DELETE FROM settings");
  for (auto it = changes_.begin(); rc == SQLITE_OK && it != changes_.end(); ++it) {
    Statement& s = it->second ? set : del;
    sqlite3_reset(s.get());
    // A reset keeps the old bindings. Without this, a text written after an int would still carry
    // that int in ivalue; an unbound parameter is NULL, so each row fills only the column of its
    // type.
    sqlite3_clear_bindings(s.get());
    s.Text(1, it->first);
    if (const Value* v = it->second ? &*it->second : nullptr) {
      if (const int* i = std::get_if<int>(v))
        sqlite3_bind_int64(s.get(), 2, *i);
      else
        s.Text(3, std::get<std::string>(*v));
    }
    rc = s.Step();
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  if (rc == SQLITE_OK) rc = db_->Exec("COMMIT");
  // The pending changes are not touched here, so after the rollback the next try can write the
  // same set again.
  if (rc != SQLITE_OK) db_->EndFailedTransaction();
  return rc;
}

bool SettingsStore::TryWrite(Millis wait) {
  int rc = SQLITE_OK;
  if (reconnect_ || !db_) rc = Reconnect();
  if (rc == SQLITE_OK) {
    // The longer wait covers only the write itself: Reconnect sets its own kFrameWait, and the
    // line after WritePending restores that short wait for later calls.
    sqlite3_busy_timeout(db_->handle, static_cast<int>(wait.count()));
    rc = WritePending();
    sqlite3_busy_timeout(db_->handle, static_cast<int>(kFrameWait.count()));
  }
  if (rc != SQLITE_OK) {
    Failed(rc);
    return false;
  }
  // Pending state is dropped only once COMMIT has succeeded; clearing it any earlier would lose
  // the changes on a failure.
  wipe_ = false;
  changes_.clear();
  reconnect_ = false;
  if (!problem_.empty()) Log::Info("settings: saving to {} works again", path_);
  problem_.clear();
  return true;
}

void SettingsStore::Failed(int rc, const std::string& problem) {
  const auto now = SaveClock::now();
  const std::string was = problem_;
  const int systemErrno = db_ && db_->handle ? sqlite3_system_errno(db_->handle) : 0;
  problem_ = problem.empty() ? sqlite::DescribeProblem(rc, systemErrno) : problem;
  if (was.empty()) {
    problemSince_ = now;
    Log::Error("settings: cannot save to {}: {} ({}); the progress is kept and saving is retried",
               path_, problem_, sqlite3_errstr(rc));
  }
  // A lock leaves nextTry_ and the connection alone. Any other failure holds Commit back for
  // retryInterval_, and the next try starts with Reconnect.
  if (sqlite::IsBusy(rc)) return;  // the next frame tries again
  reconnect_ = true;
  nextTry_ = now + retryInterval_;
}

void SettingsStore::SetRetryInterval(Millis interval) {
  retryInterval_ = interval;
  // Taking the minimum can only bring a waiting try forward: with 0 it is due at once, while a
  // longer interval affects only later failures.
  nextTry_ = std::min(nextTry_, SaveClock::now() + interval);
}

bool SettingsStore::Commit() {
  if (!hasPending()) return true;
  if (path_.empty()) {  // memory only
    wipe_ = false;
    changes_.clear();
    return true;
  }
  if (readFailed_ || SaveClock::now() < nextTry_) return false;
  return TryWrite(kFrameWait);
}

bool SettingsStore::Flush(Millis wait) {
  if (!hasPending() || path_.empty()) return Commit();
  const auto deadline = SaveClock::now() + wait;
  while (!readFailed_) {
    const auto left = std::chrono::duration_cast<Millis>(deadline - SaveClock::now());
    // Flush calls TryWrite directly and so ignores nextTry_. The deadline is checked after the
    // try, so even a wait of 0 makes one attempt, unless the file could not be read at Open.
    if (TryWrite(std::max(left, kFrameWait))) return true;
    if (SaveClock::now() >= deadline) break;
    std::this_thread::sleep_for(std::min<Millis>(Millis(50), left));
  }
  gaveUp_ = true;
  Log::Error("settings: {} change(s) could not be saved to {} ({})",
             changes_.size() + (wipe_ ? 1 : 0), path_, problem_);
  return false;
}

}  // namespace engine
