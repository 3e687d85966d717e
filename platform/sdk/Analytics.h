#pragma once
// Analytics: the analytics SDK, simulated in process. ReportEvent copies the event into a
// buffer (the caller may reuse its map at once); SendBufferedEvents appends one JSON line per
// buffered event to <data folder>/analytics.jsonl:
//   {"name":"level_start","params":{"level_number":1},"frame":12}
// Every reported event is also kept for state dumps ("analytics").
//
// Failures are raised to the caller as AnalyticsError, as a real SDK does: when told to fail
// (SetFailing, tests) and when the line file cannot be written. Without a data folder the
// events are sent nowhere and only kept for dumps.
//
// A world system: Analytics::Get() is the current world's (kept over a scene reload).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/sdk/AnalyticsParams.h"

namespace engine {
class World;
}

namespace engine::sdk {

struct AnalyticsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
  uint64_t frame = 0;
};

class Analytics : public WorldSystem {
 public:
  explicit Analytics(World& world) : world_(world) {}

  static Analytics& Get();
  static Analytics& Of(World& world);

  /// The folder analytics.jsonl is written in (the front end passes --data-dir); created
  /// on the first send if missing. Empty: nothing is written.
  void SetDataDirectory(std::string folder) { folder_ = std::move(folder); }
  const std::string& dataDirectory() const { return folder_; }
  /// The path lines are appended to, or "" without a data folder.
  std::string filePath() const;
  /// While on, ReportEvent and SendBufferedEvents throw AnalyticsError and change nothing.
  void SetFailing(bool failing) { failing_ = failing; }

  void ReportEvent(const std::string& name, const AnalyticsParams& params = {});
  /// Writes and empties the buffer. Throws AnalyticsError (buffer kept) on failure.
  void SendBufferedEvents();

  size_t bufferedCount() const { return buffer_.size(); }
  /// Every event reported, sent or not, in order.
  const std::vector<AnalyticsEvent>& events() const { return events_; }

  /// One event as its JSON line object {"name", "params", "frame"}.
  static nlohmann::ordered_json ToJson(const AnalyticsEvent& e);
  /// [{"name", "params"}] of the current world.
  static nlohmann::json Dump();
  /// Adds the "analytics" section to state dumps (once at start-up).
  static void RegisterDumpSection();

 private:
  World& world_;
  std::string folder_;
  bool failing_ = false;
  std::vector<AnalyticsEvent> buffer_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine::sdk
