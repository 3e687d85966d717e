#pragma once
// JsonParts: a large JSON text parsed in parts on several threads, giving the very document a
// whole parse gives (nlohmann::json, the same keys, values and number types). The text's outer
// containers are walked here; every value under them small enough is one part, parsed by the
// library on its own, and the containers are put together again in the text's order.
//
// Anything the walk does not take as plainly valid gives nothing, and the caller parses the
// whole text the ordinary way, which gives the library's own error message and position.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

class JsonParts {
 public:
  /// Texts shorter than this are parsed whole: threads would cost more than they save.
  static constexpr size_t kMinSplitBytes = 64 * 1024;

  /// The document of `text` parsed on up to `threads` threads (the caller's among them), or
  /// nullopt when the text is short (below kMinSplitBytes, unless `partBytes` is given),
  /// `threads` is 1 or less, or the walk finds it not plainly valid (then the whole parse
  /// tells why). `partBytes`: the largest value parsed as one part (0: the text's length over
  /// eight parts a thread). Nesting is assumed bounded (the loader refuses deep texts first).
  static std::optional<nlohmann::json> Parse(std::string_view text, int threads,
                                             size_t partBytes = 0);
};

}  // namespace engine
