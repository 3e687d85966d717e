#include "platform/serialization/JsonParts.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Workers.h"

namespace engine {

using nlohmann::json;

// Named apart: these files share translation units in the unity build.
namespace json_parts {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Every bracket pair of the text, brackets in strings aside, in the order they open.
class Brackets {
 public:
  /// False when they do not pair up (or a string is left open), or nest deeper than
  /// `maxDepth` (0: any depth).
  bool Pair(std::string_view t, size_t maxDepth) {
    if (maxDepth == 0) maxDepth = t.size();
    std::vector<size_t> open;
    pairs_.reserve(t.size() / 16);  // about one a line of an indented file
    bool inString = false;
    for (size_t i = 0; i < t.size(); ++i) {
      const char c = t[i];
      if (inString) {
        if (c == '\\')
          ++i;
        else if (c == '"')
          inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        if (open.size() == maxDepth) return false;
        open.push_back(pairs_.size());
        pairs_.push_back({i, 0});
      } else if (c == '}' || c == ']') {
        if (open.empty() || (t[pairs_[open.back()].first] == '{') != (c == '}')) return false;
        pairs_[open.back()].second = i;
        open.pop_back();
      }
    }
    return open.empty() && !inString;
  }
  size_t CloseOf(size_t at) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair<size_t, size_t>{at, 0});
    return it->second;
  }

 private:
  std::vector<std::pair<size_t, size_t>> pairs_;
};

/// A value of the document: a part parsed on its own, or a container put together here.
struct Member {
  bool container = false;
  size_t index = 0;  // into Walk::containers or Walk::parts
};

struct Container {
  bool object = false;
  std::vector<std::string> keys;  // objects: one a member
  std::vector<Member> members;
};

/// The outer containers of a text, down to values no longer than `partBytes`.
class Walk {
 public:
  Walk(std::string_view t, const Brackets& b, size_t partBytes)
      : t_(t), brackets_(b), partBytes_(partBytes) {}

  /// The root value, then nothing but white space.
  bool Root(Member& root) {
    size_t pos = 0;
    Space(pos);
    if (pos >= t_.size() || (t_[pos] != '{' && t_[pos] != '[')) return false;
    if (!Value(pos, root)) return false;
    Space(pos);
    return pos == t_.size();
  }

  std::vector<Container> containers;
  std::vector<std::pair<size_t, size_t>> parts;  // [begin, end) of each part's text

 private:
  void Space(size_t& pos) const {
    while (pos < t_.size() && IsSpace(t_[pos])) ++pos;
  }

  /// `end` just past the string opening at `pos`.
  bool StringEnd(size_t pos, size_t& end) const {
    for (size_t i = pos + 1; i < t_.size(); ++i) {
      if (t_[i] == '\\')
        ++i;
      else if (t_[i] == '"')
        return end = i + 1, true;
    }
    return false;
  }

  /// A member name: plain printable ASCII is taken as it stands, anything else (escapes,
  /// other characters) goes through the library, which checks it.
  static bool Key(std::string_view quoted, std::string& key) {
    std::string_view inner = quoted.substr(1, quoted.size() - 2);
    if (std::all_of(inner.begin(), inner.end(),
                    [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; })) {
      key.assign(inner);
      return true;
    }
    try {
      json k = json::parse(quoted.begin(), quoted.end());
      if (!k.is_string()) return false;
      key = k.get<std::string>();
      return true;
    } catch (const json::exception&) {
      return false;
    }
  }

  bool Value(size_t& pos, Member& out) {
    Space(pos);
    if (pos >= t_.size()) return false;
    const char c = t_[pos];
    size_t end = pos;
    if (c == '{' || c == '[') {
      const size_t close = brackets_.CloseOf(pos);
      end = close + 1;
      if (end - pos > partBytes_) {
        if (!Open(pos, close, out)) return false;
        pos = end;
        return true;
      }
    } else if (c == '"') {
      if (!StringEnd(pos, end)) return false;
    } else {
      while (end < t_.size() && !IsSpace(t_[end]) && t_[end] != ',' && t_[end] != ']' &&
             t_[end] != '}')
        ++end;
      if (end == pos) return false;
    }
    out = {false, parts.size()};
    parts.push_back({pos, end});
    pos = end;
    return true;
  }

  bool Open(size_t open, size_t close, Member& out) {
    const size_t self = containers.size();
    containers.push_back({t_[open] == '{', {}, {}});
    out = {true, self};
    size_t pos = open + 1;
    Space(pos);
    if (pos == close) return true;
    for (;;) {
      if (containers[self].object) {
        size_t keyEnd = 0;
        if (t_[pos] != '"' || !StringEnd(pos, keyEnd) || keyEnd > close) return false;
        std::string key;
        if (!Key(t_.substr(pos, keyEnd - pos), key)) return false;
        pos = keyEnd;
        Space(pos);
        if (pos >= close || t_[pos] != ':') return false;
        ++pos;
        containers[self].keys.push_back(std::move(key));
      }
      Member m;
      if (!Value(pos, m) || pos > close) return false;
      containers[self].members.push_back(m);
      Space(pos);
      if (pos == close) return true;
      if (t_[pos] != ',') return false;
      ++pos;
      Space(pos);
    }
  }

  std::string_view t_;
  const Brackets& brackets_;
  size_t partBytes_;
};

json Assemble(const Walk& walk, std::vector<json>& parsed, Member m) {
  if (!m.container) return std::move(parsed[m.index]);
  const Container& c = walk.containers[m.index];
  if (c.object) {
    json out(json::value_t::object);
    // Assigned in the text's order: a repeated name keeps its last value, as in a whole parse.
    for (size_t i = 0; i < c.members.size(); ++i)
      out[c.keys[i]] = Assemble(walk, parsed, c.members[i]);
    return out;
  }
  json out(json::value_t::array);
  auto& items = out.get_ref<json::array_t&>();
  items.reserve(c.members.size());
  for (const Member& member : c.members) items.push_back(Assemble(walk, parsed, member));
  return out;
}
}  // namespace
}  // namespace json_parts

std::optional<json> JsonParts::Parse(std::string_view text, int threads, size_t partBytes,
                                     Helpers helpers, int maxDepth) {
  using namespace json_parts;
  if (threads <= 1 || (partBytes == 0 && text.size() < kMinSplitBytes)) return std::nullopt;
  if (partBytes == 0) partBytes = std::max<size_t>(4096, text.size() / (8 * threads));
  Brackets brackets;
  if (!brackets.Pair(text, static_cast<size_t>(std::max(0, maxDepth)))) return std::nullopt;
  Walk walk(text, brackets, partBytes);
  Member root;
  if (!walk.Root(root)) return std::nullopt;

  // Runs of neighbouring parts of about equal length, one a thread.
  const auto& parts = walk.parts;
  std::vector<json> parsed(parts.size());
  std::atomic<bool> failed{false};
  auto parseRun = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && !failed; ++i) {
      try {
        parsed[i] = json::parse(text.begin() + static_cast<std::ptrdiff_t>(parts[i].first),
                                text.begin() + static_cast<std::ptrdiff_t>(parts[i].second));
      } catch (const json::exception&) {
        failed = true;
      }
    }
  };
  const size_t perRun = text.size() / static_cast<size_t>(threads) + 1;
  std::vector<size_t> runs{0};  // where each run starts, then the end
  for (size_t i = 0, bytes = 0; i < parts.size(); ++i) {
    bytes += parts[i].second - parts[i].first;
    if (bytes >= perRun && i + 1 < parts.size()) runs.push_back(i + 1), bytes = 0;
  }
  runs.push_back(parts.size());
  if (helpers == Helpers::Pool) {
    Workers::For(runs.size() - 1, [&](size_t r) { parseRun(runs[r], runs[r + 1]); });
  } else {
    std::vector<std::future<void>> started;
    for (size_t r = 0; r + 2 < runs.size(); ++r)
      started.push_back(std::async(std::launch::async, parseRun, runs[r], runs[r + 1]));
    parseRun(runs[runs.size() - 2], runs.back());
    for (auto& s : started) s.get();
  }
  if (failed) return std::nullopt;
  return Assemble(walk, parsed, root);
}

}  // namespace engine
