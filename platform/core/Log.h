#pragma once
// The engine's log (spdlog underneath). Game code logs set-up faults and caught exceptions here.
#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  template <class... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }
  /// A caught exception the game logs and goes on from.
  static void Exception(const std::exception& e);
  /// Lowest level written to the console (default Info; MARCHLINE_LOG=debug|info|warn|error).
  static void SetConsoleLevel(LogLevel level);

  /// Receives every line besides the console, at Info and above whatever the console's level
  /// (Debug too when the console shows it): the session's log file (app/SessionLog.h). Called
  /// on the thread that logs, in no lock of the log's; nullptr stops it. Set and cleared by
  /// the front end around a session, while no other thread logs.
  using Sink = void (*)(LogLevel level, std::string_view message);
  static void SetSink(Sink sink);

  /// Collects every line written while it lives (tests read what was logged).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    /// How many captured lines contain `text`.
    int Count(std::string_view text) const;

   private:
    friend class Log;
    std::vector<std::string> lines_;
  };
};

}  // namespace engine
