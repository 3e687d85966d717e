/*
 * Routes three sources into one log file: the engine's log sink, a stream buffer put in place of
 * std::cerr's, and the session's own notes. All of them end in WriteLine, which stamps, writes and
 * flushes under one lock and drops the line while no file is open. The constructor opens the file
 * before it hooks up the sources, and the destructor unhooks them before it closes the file.
 */
#include "app/SessionLog.h"

#include <fmt/format.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <streambuf>

#include "platform/core/Log.h"

namespace marchline {

namespace fs = std::filesystem;

namespace {
const char* const kPrefix = "marchline-";
const char* const kSuffix = ".log";

/// The one open log; lines from any thread go through its lock.
struct OpenLog {
  std::mutex lock;
  std::FILE* out = nullptr;
};
OpenLog& OpenSessionLog() {
  static OpenLog log;
  return log;
}

/// "2026-12-25 01:33:15.123" in UTC, or the same with '-' and 'T' for a file name.
std::string SessionClock(bool forFileName) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm utc{};
  gmtime_r(&tv.tv_sec, &utc);
  char text[32];
  std::strftime(text, sizeof text, forFileName ? "%Y-%m-%dT%H-%M-%S" : "%Y-%m-%d %H:%M:%S", &utc);
  // Zero padding keeps file names in time order: 4200 microseconds become ".004200" in a name and,
  // divided by 1000, ".004" in a line.
  return forFileName ? fmt::format("{}.{:06}", text, tv.tv_usec)
                     : fmt::format("{}.{:03}", text, tv.tv_usec / 1000);
}

void WriteLine(std::string_view tag, std::string_view text) {
  OpenLog& log = OpenSessionLog();
  // Held over the check, the write and the flush, so lines of two threads do not mix and the
  // destructor cannot close the file in between.
  std::lock_guard hold(log.lock);
  if (!log.out) return;
  fmt::print(log.out, "{} [{}] {}\n", SessionClock(false), tag, text);
  std::fflush(log.out);
}

void FromEngine(engine::LogLevel level, std::string_view message) {
  // Indexed by the level's numeric value, so the names must stand in the order of
  // engine::LogLevel.
  static constexpr const char* kNames[] = {"debug", "info", "warn", "error"};
  WriteLine(kNames[static_cast<int>(level)], message);
}

/// std::cerr's buffer while a log is open: passes everything on to standard error as before
/// and copies each finished line into the log.
class CopyToLog : public std::streambuf {
 public:
  explicit CopyToLog(std::streambuf* to) : to_(to) {}

 protected:
  // No put area is ever set, so each single character put arrives here; EOF carries no character
  // and only flushes.
  int overflow(int c) override {
    if (c == EOF) return to_->pubsync() == 0 ? 0 : EOF;
    Take(static_cast<char>(c));
    return to_->sputc(static_cast<char>(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) Take(s[i]);
    return to_->sputn(s, n);
  }
  int sync() override { return to_->pubsync(); }

 private:
  // Holds an unfinished line back until its newline: "ab" and then "c\n" give one log line, "abc".
  void Take(char c) {
    if (c != '\n') {
      line_ += c;
      return;
    }
    WriteLine("stderr", line_);
    line_.clear();
  }
  std::streambuf* to_;
  std::string line_;
};
std::unique_ptr<CopyToLog>& CerrCopy() {
  static std::unique_ptr<CopyToLog> copy;
  return copy;
}
}  // namespace

std::string StateFolder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // The XDG rules ignore a relative XDG_STATE_HOME.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/marchline";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/state/marchline";
  return "";
}

void KeepNewest(const std::string& folder, const std::string& prefix, const std::string& suffix,
                int kept, const std::string& own) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder end the loop instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
        name.ends_with(suffix) && name != own)
      names.push_back(name);
  }
  // With `kept` 5 that leaves 4 for the others; max stops a `kept` of 0 from going negative.
  if (!own.empty()) kept = std::max(kept - 1, 0);  // `own` holds one of the places
  if (static_cast<int>(names.size()) <= kept) return;
  std::sort(names.begin(), names.end());
  // Oldest names come first, so 7 names with 4 to keep lose the first 3. A failed removal does not
  // stop the rest.
  for (size_t i = 0; i + kept < names.size(); ++i) fs::remove(fs::path(folder) / names[i], ec);
}

SessionLog::SessionLog(const std::string& folder, const std::vector<std::string>& commandLine) {
  // Set before anything can fail, so stamp() holds a value even without a log file.
  stamp_ = SessionClock(true) + "-" + std::to_string(getpid());
  std::string reason;
  if (folder.empty()) {
    reason = "neither XDG_STATE_HOME nor HOME is set";
  } else {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string path = (fs::path(folder) / (kPrefix + stamp_ + kSuffix)).string();
    out_ = std::fopen(path.c_str(), "we");
    if (out_)
      file_ = path;
    else
      reason = std::strerror(errno);
  }
  if (!out_) {
    std::cerr << "marchline: cannot write a log in " << (folder.empty() ? "a state folder" : folder)
              << " (" << reason << "); logging to standard error only\n";
    return;
  }
  {
    // The block must end before WriteLine below, which takes the same non-recursive lock.
    std::lock_guard hold(OpenSessionLog().lock);
    OpenSessionLog().out = out_;
  }
  std::string command;
  for (const std::string& a : commandLine) command += (command.empty() ? "" : " ") + a;
  WriteLine("info", fmt::format("marchline {} session {}: {}", MARCHLINE_VERSION, stamp_, command));
  engine::Log::SetSink(FromEngine);
  CerrCopy() = std::make_unique<CopyToLog>(std::cerr.rdbuf());
  cerrBefore_ = std::cerr.rdbuf(CerrCopy().get());
  KeepNewest(folder, kPrefix, kSuffix, kKept, fs::path(file_).filename().string());
}

SessionLog::~SessionLog() {
  if (!out_) return;
  std::cerr.flush();
  // The old buffer goes back before the copy is destroyed; otherwise std::cerr would point at a
  // dead object.
  std::cerr.rdbuf(cerrBefore_);
  CerrCopy().reset();
  engine::Log::SetSink(nullptr);
  std::lock_guard hold(OpenSessionLog().lock);
  OpenSessionLog().out = nullptr;
  std::fclose(out_);
}

int SessionLog::descriptor() const { return out_ ? fileno(out_) : -1; }

void SessionLog::Note(const std::string& text) { WriteLine("info", text); }

void SessionLog::End(int exitCode) {
  WriteLine("info", fmt::format("session ended: exit code {}", exitCode));
}

}  // namespace marchline
