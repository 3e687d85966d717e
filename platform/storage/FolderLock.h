#pragma once
// FolderLock: one game process per data folder. The lock is an advisory lock (flock) on
// "marchline.lock" beside the save, taken at start-up and held for the life of the process;
// the system drops it with the process, however it ends (a killed one too). The file holds
// the holder's process id, so a second process can name it.
#include <string>

namespace engine {

class FolderLock {
 public:
  /// Takes the lock of folder `dir` (made if missing) for this process, giving up the lock
  /// of the folder it held before (a process plays on one folder; tests run many). Returns
  /// "" when this process holds it (also when it did already); else the refusal, e.g. "D is
  /// in use by another marchline (process 4242)". A folder where no lock file can be made is
  /// played unlocked, with a log line: its save cannot be written either.
  static std::string Acquire(const std::string& dir);
};

}  // namespace engine
