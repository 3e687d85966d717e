/*
 * Sends each message to three places in turn: the console logger, which filters by its own level,
 * an optional sink, and every living Capture. The logger, sink and capture list are function-local
 * statics, created on first use, so logging works even during static initialisation.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::vector<Log::Capture*>& Captures() {
  static std::vector<Log::Capture*> captures;
  return captures;
}

Log::Sink& TheSink() {
  static Log::Sink sink = nullptr;
  return sink;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

spdlog::logger& Logger() {
  // The log goes to standard error so that command output on standard output stays clean.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("marchline");
    l->set_pattern("[%l] %v");
    l->set_level(spdlog::level::info);
    if (const char* env = std::getenv("MARCHLINE_LOG")) {
      // Overrides the default level set above; spdlog turns a name it doesn't know into "off",
      // which silences the console.
      l->set_level(spdlog::level::from_str(env));
    }
    return l;
  }();
  return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  Logger().log(ToSpd(level), "{}", message);
  if (Sink sink = TheSink();
      sink && (level >= LogLevel::Info || Logger().should_log(spdlog::level::debug)))
    sink(level, message);
  // Captures ignore levels, so they also hold Debug lines the console drops.
  for (Capture* c : Captures()) c->lines_.emplace_back(message);
}

void Log::Exception(const std::exception& e) { Error("exception: {}", e.what()); }

void Log::SetConsoleLevel(LogLevel level) { Logger().set_level(ToSpd(level)); }

void Log::SetSink(Sink sink) { TheSink() = sink; }

Log::Capture::Capture() { Captures().push_back(this); }

Log::Capture::~Capture() {
  auto& c = Captures();
  // Removed by address rather than from the back, since captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int Log::Capture::Count(std::string_view text) const {
  // Counts lines, not occurrences: a line containing the text twice adds one.
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

}  // namespace engine
