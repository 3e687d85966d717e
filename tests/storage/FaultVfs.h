#pragma once
// FaultVfs: SQLite's own file layer with faults on demand, for tests. While a FaultVfs lives it
// is the process's default VFS: it passes every call to the real one, except that writes
// fail as on a full disk or a failing disk, or main database files open read-only (as a file
// without write permission does), whenever the fault is switched on. Switching it on and
// off while a store is open shows how the store lives through a fault and after it.
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace testing_vfs {

enum class Fault { None, DiskFull, DiskError, ReadOnly };

class FaultVfs {
 public:
  FaultVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "marchline-faults";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = Open;
    vfs_.pAppData = this;
    Methods();
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&vfs_);
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  static void Set(Fault f) { fault() = f; }
  /// From now on `f` holds exactly while a file at `marker` exists (another process, such
  /// as a test killing this one, switches it by making and removing that file).
  static void SetWhileExists(Fault f, const std::string& marker) {
    markerFault() = f;
    markerPath() = marker;
  }

 private:
  struct File {
    sqlite3_file base;  // our methods
    sqlite3_file* real;
  };
  static std::atomic<Fault>& fault() {
    static std::atomic<Fault> f{Fault::None};
    return f;
  }
  static Fault& markerFault() {
    static Fault f = Fault::None;
    return f;
  }
  static std::string& markerPath() {
    static std::string path;
    return path;
  }
  static Fault Current() {
    if (!markerPath().empty() && ::access(markerPath().c_str(), F_OK) == 0) return markerFault();
    return fault();
  }
  static FaultVfs* self(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static int WriteFault() {
    switch (Current()) {
      case Fault::DiskFull:
        return SQLITE_FULL;
      case Fault::DiskError:
        return SQLITE_IOERR_WRITE;
      default:
        return SQLITE_OK;
    }
  }

  static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    FaultVfs* me = self(v);
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
    if (Current() == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) &&
        (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = me->base_->xOpen(me->base_, name, file->real, flags, out);
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &me->methods_ : nullptr;
    return rc;
  }

  void Methods() {
    std::memset(&methods_, 0, sizeof methods_);
    methods_.iVersion = 3;
    methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
      return Real(f)->pMethods->xRead(Real(f), p, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      if (int rc = WriteFault()) return rc;
      return Real(f)->pMethods->xWrite(Real(f), p, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      if (int rc = WriteFault()) return rc;
      return Real(f)->pMethods->xTruncate(Real(f), size);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      if (Current() == Fault::DiskError) return SQLITE_IOERR_FSYNC;
      return Real(f)->pMethods->xSync(Real(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) {
      return Real(f)->pMethods->xUnlock(Real(f), l);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
      return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int del) {
      return Real(f)->pMethods->xShmUnmap(Real(f), del);
    };
    // No memory-mapped reads: every page goes through xRead.
    methods_.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** p) {
      *p = nullptr;
      return SQLITE_OK;
    };
    methods_.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

/// The fault switched on for a scope.
struct FaultOn {
  explicit FaultOn(Fault f) { FaultVfs::Set(f); }
  ~FaultOn() { FaultVfs::Set(Fault::None); }
};

}  // namespace testing_vfs
