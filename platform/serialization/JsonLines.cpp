/*
 * Finds the line of a value by walking JSON text once and comparing its place with the pointer,
 * split into segments. Value reads a scalar or enters a container, AfterValue moves to the next
 * member or closes containers, and Run alternates them over an explicit stack of frames. matched_
 * counts the outer frames whose current key or index agrees with the target; the value is found
 * when it equals both the depth and the target's length.
 */
#include "platform/serialization/JsonLines.h"

#include <string>
#include <vector>

namespace engine {
namespace {
class Scanner {
 public:
  Scanner(std::string_view text, std::string_view pointer) : text_(text) {
    size_t start = 1;
    // "/a/0" gives "a" and "0". An empty pointer gives no segments, so the root matches at once.
    while (start <= pointer.size() && !pointer.empty()) {
      size_t end = pointer.find('/', start);
      if (end == std::string_view::npos) end = pointer.size();
      target_.emplace_back(pointer.substr(start, end - start));
      start = end + 1;
    }
  }

  int Run() {
    for (;;) {
      Space();
      if (matched_ == frames_.size() && frames_.size() == target_.size()) return line_;
      if (!Value()) return 0;
      if (!AfterValue()) return 0;
    }
  }

 private:
  struct Frame {
    bool object;
    size_t index;
  };

  bool End() const { return pos_ >= text_.size(); }
  char Peek() const { return End() ? '\0' : text_[pos_]; }
  void Space() {
    for (; !End() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'); ++pos_)
      line_ += Peek() == '\n';
  }
  // A backslash takes the next character with it, so an escaped quote does not end the string.
  std::string_view String() {
    size_t start = ++pos_;
    while (!End() && Peek() != '"') pos_ += Peek() == '\\' ? 2 : 1;
    std::string_view s = text_.substr(start, std::min(pos_, text_.size()) - start);
    ++pos_;
    return s;
  }
  void Segment(std::string_view s) {
    size_t k = frames_.size() - 1;
    // If an outer frame already differs, matched_ is below k and nothing deeper can count. For
    // "/a/1" it is 1 at index 0 and 2 at index 1.
    if (matched_ >= k) matched_ = k < target_.size() && target_[k] == s ? k + 1 : k;
  }
  void Push(bool object) { frames_.push_back({object, 0}); }
  void Pop() {
    frames_.pop_back();
    if (matched_ > frames_.size()) matched_ = frames_.size();
  }
  /// After '{' or ',' in an object: reads `"key" :`.
  bool Key() {
    Space();
    if (Peek() != '"') return false;
    Segment(String());
    Space();
    if (Peek() != ':') return false;
    ++pos_;
    return true;
  }
  /// Starts a value: containers open a frame (and stop before their first member).
  bool Value() {
    char c = Peek();
    if (c == '{' || c == '[') {
      ++pos_;
      Push(c == '{');
      Space();
      if (Peek() == (c == '{' ? '}' : ']')) {
        ++pos_;
        Pop();
        return true;
      }
      if (c == '[') Segment("0");
      return c == '[' || Key() ? Descend() : false;
    }
    if (c == '"')
      String();
    else
      while (!End() && std::string_view(",]} \t\r\n").find(Peek()) == std::string_view::npos)
        ++pos_;
    return true;
  }
  bool Descend() {
    descended_ = true;
    return true;
  }
  /// After a value: ',' moves to the next member, '}' / ']' close frames.
  bool AfterValue() {
    // Value has just entered a container and stands at its first member, so there is no comma to
    // look for yet.
    if (descended_) {
      descended_ = false;
      return true;
    }
    for (;;) {
      Space();
      if (frames_.empty() || End()) return false;
      char c = Peek();
      ++pos_;
      if (c == ',') {
        Frame& f = frames_.back();
        if (f.object) return Key();
        Segment(std::to_string(++f.index));
        return true;
      }
      if (c != '}' && c != ']') return false;
      // The closed container is itself a value, so the loop goes on to the comma or bracket after
      // it.
      Pop();
    }
  }

  std::string_view text_;
  std::vector<std::string> target_;
  std::vector<Frame> frames_;
  size_t matched_ = 0;
  size_t pos_ = 0;
  int line_ = 1;
  bool descended_ = false;
};
}  // namespace

int JsonLines::LineOf(std::string_view text, std::string_view pointer) {
  return Scanner(text, pointer).Run();
}

}  // namespace engine
