#pragma once
// Runs a piece of the game in a forked child process: class-wide state starts as a fresh
// process has it, a crash shows as a signal instead of ending the test, and a killer can
// stop it at any moment. The child writes its report lines to a pipe (ChildOut).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace reliability {

/// The child's end of the pipe: whole lines, one write each (a killed child loses none of
/// the lines it finished).
struct ChildOut {
  int fd = -1;
  void Line(const std::string& text) const {
    std::string line = text + "\n";
    [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
  }
};

class Child {
 public:
  /// Forks; the child runs `body` and exits with its result, never returning here.
  explicit Child(const std::function<int(const ChildOut&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      int code = body(ChildOut{fds[1]});
      _exit(code);
    }
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (fd_ >= 0) ::close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0 && fd_ >= 0; }
  /// Reads what the child wrote for up to `d`, or until it closes the pipe.
  void ReadFor(std::chrono::microseconds d) {
    auto until = std::chrono::steady_clock::now() + d;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() < 0 || !ReadSome(static_cast<int>(left.count()))) return;
    }
  }
  /// Reads until `done(output)` holds or the child closes the pipe.
  void ReadUntil(const std::function<bool(const std::string&)>& done) {
    while (!done(output_) && ReadSome(-1)) {
    }
  }
  /// Kills the child at once (SIGKILL), then collects what it wrote before.
  void Kill() {
    ::kill(pid_, SIGKILL);
    Finish();
  }
  /// Reads to the end and waits for the child.
  void Finish() {
    while (ReadSome(-1)) {
    }
    Wait();
  }
  const std::string& output() const { return output_; }
  bool exited() const { return WIFEXITED(status_); }
  int exitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  int signal() const { return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

 private:
  /// One read within `timeoutMs` (-1: no limit); false at the end of the pipe or on timeout.
  bool ReadSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  void Wait() {
    waitpid(pid_, &status_, 0);
    reaped_ = true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = 0;
  bool reaped_ = false;
  std::string output_;
};

}  // namespace reliability
