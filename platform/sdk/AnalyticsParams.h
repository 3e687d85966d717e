#pragma once
// AnalyticsParams: the parameters of one analytics event, a text -> value map that keeps the
// order in which keys were first put (the order reports and lines show them in).
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::sdk {

/// A parameter value: text, boolean or 32-bit integer.
using AnalyticsValue = std::variant<std::string, bool, int>;

class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  /// Puts `value` under `key`; a key already there keeps its place and takes the new value.
  void Set(std::string_view key, AnalyticsValue value);
  /// Texts as text (not as bool, as a bare literal would convert).
  void Set(std::string_view key, const char* text) { Set(key, AnalyticsValue(std::string(text))); }
  /// The value under `key`, or nullptr.
  const AnalyticsValue* Find(std::string_view key) const;
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const AnalyticsParams&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine::sdk
