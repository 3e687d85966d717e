// SettingsStore, opening and reading: the checks that tell a damaged or foreign file (moved
// aside) from one that cannot be used now (kept as it is), and the key-by-key cache load.
// Writing is in SettingsStoreCommit.cpp.
#include "platform/storage/SettingsStore.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsSchema.h"
#include "platform/storage/SqliteDb.h"

namespace engine {

namespace fs = std::filesystem;
using sqlite::Statement;

std::string IntegrityCheck(const std::string& path) {
  sqlite::Connection db;
  if (db.Open(path, SQLITE_OPEN_READWRITE) != SQLITE_OK) return "cannot open";
  std::string result;
  if (db.Text("PRAGMA integrity_check", result) != SQLITE_OK) result = sqlite3_errmsg(db.handle);
  return result;
}

namespace {
/// True when no journal beside `path` holds commits the file lacks.
bool JournalEmpty(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path + "-wal", ec);
  return ec || size == 0;
}

/// `path` as a URI that opens it read-only and unchanging: no journal or shared memory.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri + "?mode=ro&immutable=1";
}

/// False when the file's header names read or write versions past SQLite's 1 (rollback) and
/// 2 (WAL): SQLite would open such a file read-only, and our own files never have them.
bool KnownFileFormat(const std::string& path) {
  char header[20] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(header, sizeof header)) return true;  // too short to be anything but empty
  if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return true;
  return header[18] >= 1 && header[18] <= 2 && header[19] >= 1 && header[19] <= 2;
}
}  // namespace

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() {
  if (!gaveUp_) Flush(exitWait_);
  Close();
}

void SettingsStore::Close() { db_.reset(); }

bool SettingsStore::Open(const std::string& path) {
  if (!gaveUp_) Flush(exitWait_);
  Close();
  cache_.clear();
  wipe_ = false;
  changes_.clear();
  problem_.clear();
  readFailed_ = reconnect_ = gaveUp_ = readAsItStands_ = false;
  nextTry_ = {};
  path_ = path;
  std::error_code ec;
  fs::path dir = fs::path(path).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  std::string why;
  Found found = Load(why);
  // Nothing is written to a file before it is found good, so the copy aside is as it was.
  if (found == Found::Damaged) {
    MoveAside(why);
    found = Load(why);
  }
  if (found == Found::Good) {
    // Read without its journal: the reason is the one the journal could not be opened for.
    if (int rc = PrepareForWrites(); rc != SQLITE_OK)
      readAsItStands_ ? Failed(problemRc_, why) : Failed(rc);
    return true;
  }
  cache_.clear();
  reconnect_ = true;
  const bool holdsProgress = fs::file_size(path_, ec) > 0 && !ec;
  if (found == Found::Unavailable && !holdsProgress) {
    Failed(problemRc_);  // a file still to be made: it is made once it can be
    Close();
    return false;
  }
  Close();
  // What the file holds cannot be read (or replaced): it is left alone, and this session
  // never writes over it.
  readFailed_ = true;
  problem_ = why;
  problemSince_ = std::chrono::steady_clock::now();
  Log::Error("settings: cannot read {} ({}); playing without its progress, which is left as it is",
             path_, why);
  return false;
}

SettingsStore::Found SettingsStore::Classify(int rc, std::string& why) {
  problemRc_ = rc;
  if (sqlite::IsDamage(rc)) {
    why = std::string("it is not a settings database or is damaged: ") + sqlite3_errstr(rc);
    return Found::Damaged;
  }
  why = sqlite::DescribeProblem(rc, db_ ? sqlite3_system_errno(db_->handle) : 0);
  return Found::Unavailable;
}

SettingsStore::Found SettingsStore::Load(std::string& why) {
  Close();
  cache_.clear();
  db_ = std::make_unique<Db>();
  std::error_code ec;
  const bool existed = fs::exists(path_, ec);
  if (existed && !KnownFileFormat(path_)) {
    why = "its header names a file format this program cannot write";
    return Found::Damaged;
  }
  int rc = db_->Open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK && existed) rc = db_->Open(path_, SQLITE_OPEN_READONLY);
  Found found = rc == SQLITE_OK ? Read(why) : Classify(rc, why);
  if (found != Found::Unavailable || !existed || !JournalEmpty(path_)) return found;
  // A file whose journal cannot be opened (a full disk, a folder without write access) is
  // still read as it stands: with no journal beside it, the file itself holds every commit.
  const int firstRc = problemRc_;
  const std::string firstWhy = why;
  readAsItStands_ =
      db_->Open(ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) == SQLITE_OK &&
      Read(why) == Found::Good;
  problemRc_ = firstRc;
  if (!readAsItStands_) cache_.clear();
  why = firstWhy;
  return readAsItStands_ ? Found::Good : Found::Unavailable;
}

SettingsStore::Found SettingsStore::Read(std::string& why) {
  int rc = SQLITE_OK;
  sqlite3_busy_timeout(db_->handle, static_cast<int>(kOpenWait.count()));
  long long tables = 0, appId = 0;
  if ((rc = db_->Scalar("SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK ||
      (rc = db_->Scalar("PRAGMA application_id", appId)) != SQLITE_OK)
    return Classify(rc, why);
  if (tables > 0 && appId != settings::kApplicationId) {
    why = "it is another program's database";
    return Found::Damaged;
  }
  std::string check;
  if ((rc = db_->Text("PRAGMA quick_check", check)) != SQLITE_OK) return Classify(rc, why);
  if (check != "ok") {
    why = "it failed SQLite's quick check: " + check;
    return Found::Damaged;
  }
  std::optional<std::string> table;
  if ((rc = TableSql(table)) != SQLITE_OK) return Classify(rc, why);
  if (table && *table != settings::kTableSql) {
    why = "its settings table has another shape";
    return Found::Damaged;
  }
  if (table && !LoadCache(rc)) return Classify(rc, why);
  return Found::Good;
}

int SettingsStore::TableSql(std::optional<std::string>& out) {
  Statement s(db_->handle,
              "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
  int rc = s.Step();
  out.reset();
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) return rc;
  const unsigned char* sql = sqlite3_column_text(s.get(), 0);
  out = sql ? reinterpret_cast<const char*>(sql) : "";
  return SQLITE_OK;
}

namespace {
std::string ColumnText(sqlite3_stmt* s, int column) {
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                     static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

const char* SqlTypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_BLOB:
      return "bytes";
    case SQLITE_NULL:
      return "no value";
    default:
      return "a text";
  }
}

/// The cached value of a row Commit could have written (an int of the int range, or a
/// text); else nullopt with what is wrong in `wrong`.
std::optional<SettingsStore::Value> RowValue(sqlite3_stmt* s, std::string& wrong) {
  const int ivalue = sqlite3_column_type(s, 1);
  const int svalue = sqlite3_column_type(s, 2);
  if (svalue == SQLITE_TEXT && ivalue == SQLITE_NULL) return ColumnText(s, 2);
  if (ivalue == SQLITE_INTEGER && svalue == SQLITE_NULL) {
    const long long v = sqlite3_column_int64(s, 1);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      return static_cast<int>(v);
    wrong = std::to_string(v) + ", out of the int range";
    return std::nullopt;
  }
  wrong = svalue == SQLITE_NULL   ? SqlTypeName(ivalue)
          : ivalue == SQLITE_NULL ? SqlTypeName(svalue)
                                  : "two values";
  return std::nullopt;
}
}  // namespace

bool SettingsStore::LoadCache(int& rc) {
  Statement s(db_->handle, "SELECT key, ivalue, svalue FROM settings");
  if (!s.ok()) {
    rc = s.prepareResult();
    return false;
  }
  std::vector<std::string> unreadable;
  while ((rc = s.Step()) == SQLITE_ROW) {
    if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) {
      unreadable.push_back("a key that is not a text");
      continue;
    }
    std::string key = ColumnText(s.get(), 0), wrong;
    if (auto value = RowValue(s.get(), wrong))
      cache_[key] = std::move(*value);
    else
      unreadable.push_back(key + " (" + wrong + ")");
  }
  if (rc != SQLITE_DONE) return false;
  rc = SQLITE_OK;
  if (!unreadable.empty()) {
    std::string list;
    for (const std::string& u : unreadable) list += (list.empty() ? "" : ", ") + u;
    Log::Warn("settings: {}: {} stored value(s) unreadable, each read as missing: {}", path_,
              unreadable.size(), list);
  }
  return true;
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
  if (ec) {
    Log::Error("settings: {} ({}) cannot be moved aside: {}", path_, why, ec.message());
    return;
  }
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

}  // namespace engine
