#pragma once
// JsonParts: a large JSON text parsed in parts on several threads, giving the very document a
// whole parse gives (nlohmann::json, the same keys, values and number types). The text's outer
// containers are walked here; every value under them small enough is one part, parsed by the
// library on its own, and the containers are put together again in the text's order.
//
// Anything the walk does not take as plainly valid gives nothing, and the caller parses the
// whole text the ordinary way, which gives the library's own error message and position. The
// one scan that pairs the brackets also bounds their nesting, so the walk's recursion is
// bounded too.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

class JsonParts {
 public:
  /// Texts shorter than this are parsed whole: threads would cost more than they save.
  static constexpr size_t kMinSplitBytes = 64 * 1024;

  /// Who parses the parts beside the caller: threads started for the call, or the engine's
  /// worker pool (engine::Workers: from the thread that runs the frames only, whose calls it
  /// serves; its helpers are started once and keep their warm heaps).
  enum class Helpers { OwnThreads, Pool };

  /// The document of `text` parsed on up to `threads` threads (the caller's among them), or
  /// nullopt when the text is short (below kMinSplitBytes, unless `partBytes` is given),
  /// `threads` is 1 or less, the text nests containers deeper than `maxDepth` (0: any depth),
  /// or the walk finds it not plainly valid (then the whole parse tells why). `partBytes`: the
  /// largest value parsed as one part (0: the text's length over eight parts a thread).
  static std::optional<nlohmann::json> Parse(std::string_view text, int threads,
                                             size_t partBytes = 0,
                                             Helpers helpers = Helpers::OwnThreads,
                                             int maxDepth = 0);
};

}  // namespace engine
