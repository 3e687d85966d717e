#pragma once
// JsonLines: the line where a value sits in JSON text, for messages about files that parse but
// do not load. Scans the text once, iteratively (deep files cannot exhaust the stack).
#include <string_view>

namespace engine {

class JsonLines {
 public:
  /// 1-based line of the value at `pointer` ("/objects/0/components/1/fields/count") in the
  /// valid JSON `text`, or 0 when there is no such value. Keys are compared as written.
  static int LineOf(std::string_view text, std::string_view pointer);
};

}  // namespace engine
