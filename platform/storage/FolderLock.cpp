/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor open in one
 * process-wide record, as closing it would drop the lock. A new folder's file is locked before the
 * old descriptor is closed, so a refusal leaves the earlier lock in place.
 */
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
/// The folder whose lock this process holds, and its lock file, open until the process ends
/// or plays on another folder (tests do).
struct HeldLock {
  std::string folder;
  int fd = -1;
};
HeldLock& Held() {
  static HeldLock held;
  return held;
}

// The process id as text without its newline, "4242\n" giving "process 4242"; an empty or
// unreadable file gives "process unknown".
std::string HolderOf(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  std::string pid = n > 0 ? std::string(text, static_cast<size_t>(n)) : "";
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.empty() ? "process unknown" : "process " + pid;
}
}  // namespace

std::string FolderLock::Acquire(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path canonical = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  const std::string key = canonical.empty() ? dir : canonical.string();
  // A second open of the same file would conflict with this process's own flock, so a repeated
  // call returns before opening.
  if (Held().fd >= 0 && Held().folder == key) return "";
  const std::string file = (fs::path(key) / "marchline.lock").string();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warn("settings: cannot make the lock file {} ({}); the folder is not locked", file,
              std::strerror(errno));
    return "";
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    std::string holder = taken ? HolderOf(fd) : "";
    ::close(fd);
    if (taken) return dir + " is in use by another marchline (" + holder + ")";
    Log::Warn("settings: cannot lock {} ({}); the folder is not locked", file,
              std::strerror(errno));
    return "";
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied first: "977\n" written over "12345\n" would otherwise leave "977\n5\n".
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0)
    Log::Warn("settings: cannot write the process id into {}", file);
  if (Held().fd >= 0) ::close(Held().fd);
  Held() = {key, fd};
  return "";
}

}  // namespace engine
