/*
 * Each reported event goes into two lists: a buffer waiting to be written and a full history.
 * Sending drains only the buffer into the line file, so a dump, which reads the history, still
 * shows events already sent.
 */
#include "platform/sdk/Analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/serialization/DumpSections.h"

namespace engine::sdk {
namespace {
nlohmann::ordered_json ParamsJson(const AnalyticsParams& params) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // The visit stores whichever type the value holds, so a boolean stays true or false and an
  // integer stays a number.
  for (const auto& [key, value] : params)
    std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
  return out;
}
}  // namespace

Analytics& Analytics::Get() { return World::Current().System<Analytics>(); }
Analytics& Analytics::Of(World& world) { return world.System<Analytics>(); }

std::string Analytics::filePath() const {
  if (folder_.empty()) return {};
  return (std::filesystem::path(folder_) / "analytics.jsonl").string();
}

void Analytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
  if (failing_) throw AnalyticsError("analytics: report of '" + name + "' failed (simulated)");
  AnalyticsEvent e{name, params, world_.timeState().frameCount};
  buffer_.push_back(e);
  events_.push_back(std::move(e));
}

void Analytics::SendBufferedEvents() {
  if (failing_) throw AnalyticsError("analytics: send failed (simulated)");
  if (!folder_.empty()) {
    // With an error code the call does not throw its own exception type; a folder that cannot be
    // made shows up as the failed open below.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::ofstream out(filePath(), std::ios::app);
    if (!out) throw AnalyticsError("analytics: cannot write " + filePath());
    for (const auto& e : buffer_) out << ToJson(e).dump() << '\n';
    // Flushed before the check, since a write error may only surface once the stream's own buffer
    // is emptied.
    out.flush();
    if (!out) throw AnalyticsError("analytics: writing " + filePath() + " failed");
  }
  // Reached only when everything was written, or when there is no folder to write to.
  buffer_.clear();
}

nlohmann::ordered_json Analytics::ToJson(const AnalyticsEvent& e) {
  nlohmann::ordered_json line;
  line["name"] = e.name;
  line["params"] = ParamsJson(e.params);
  line["frame"] = e.frame;
  return line;
}

nlohmann::json Analytics::Dump() {
  nlohmann::json out = nlohmann::json::array();
  World* w = World::CurrentOrNull();
  Analytics* a = w ? w->FindSystem<Analytics>() : nullptr;
  // No current world, or none of this system in it, gives an empty array.
  if (!a) return out;
  // Dump objects are sorted by key; the line file keeps the order the keys were put.
  for (const auto& e : a->events_)
    out.push_back(
        {{"name", e.name}, {"params", nlohmann::json::parse(ParamsJson(e.params).dump())}});
  return out;
}

void Analytics::RegisterDumpSection() { DumpSections::Add("analytics", &Analytics::Dump); }

}  // namespace engine::sdk
