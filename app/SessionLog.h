#pragma once
// The session's log file, besides standard error: one file a session in the state folder
// ($XDG_STATE_HOME/marchline, default ~/.local/state/marchline), named by the session's start
// so names sort by time, the newest kKept kept. It holds the engine log's lines and whatever
// the program writes to std::cerr, each flushed as it is written so a crash loses none.
// Crash reports go beside it (app/CrashReport.h).
#include <cstdio>
#include <string>
#include <vector>

namespace marchline {

/// $XDG_STATE_HOME/marchline when XDG_STATE_HOME is an absolute path, else
/// $HOME/.local/state/marchline; empty when neither is set.
std::string StateFolder();

/// Removes all but the newest `kept` files of `folder` whose names start with `prefix` and end
/// with `suffix` (names that sort by time). `own`, the file this session just made, is always
/// among those kept, even when the clock was set back and its name sorts before older ones.
/// Files that vanish meanwhile (another session pruning too) are no error.
void KeepNewest(const std::string& folder, const std::string& prefix, const std::string& suffix,
                int kept, const std::string& own = "");

/// One log a session: opened by the front end once its command is known (not for --help,
/// --version or validate), closed when the session ends. At most one lives at a time.
class SessionLog {
 public:
  static constexpr int kKept = 5;

  /// Opens a new log in `folder` (made if missing), then prunes the older ones. When the
  /// folder cannot be written it says so on standard error, once, and the session goes on
  /// with standard error only.
  SessionLog(const std::string& folder, const std::vector<std::string>& commandLine);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  /// The log file; empty when there is none.
  const std::string& file() const { return file_; }
  /// The session's start in file-name form ("2026-12-25T01-33-15.123456-4242"): the crash
  /// report takes the same.
  const std::string& stamp() const { return stamp_; }
  /// The log's descriptor for a crash handler's last line (-1 when there is none).
  int descriptor() const;
  /// A line for the log file only (standard error does not show it).
  void Note(const std::string& text);
  /// The last line: how the session ended.
  void End(int exitCode);

 private:
  std::string file_, stamp_;
  std::FILE* out_ = nullptr;
  std::streambuf* cerrBefore_ = nullptr;
};

}  // namespace marchline
