#pragma once
// FrameHashes: the state hash (StateHash.h) after every frame of a run, and `--hashes OUT`:
// a text file with one hash a line (16 lower-case hex digits), line f for frame f, so two
// runs compare with `diff` or `cmp`, and the first differing line is the first differing frame.
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/serialization/StateHash.h"

namespace engine {
class World;
}

namespace marchline {

class FrameHashes {
 public:
  /// Writes the hashes to `path` from now on; an empty path writes none. False with `error`
  /// when the file cannot be written.
  bool Open(const std::string& path, std::string& error);
  /// The hash of `world` after a frame (written as the next line).
  uint64_t Frame(engine::World& world);
  /// Closes the file; false with `error` when it could not be written.
  bool Close(std::string& error);

 private:
  engine::StateHash hash_;
  std::ofstream file_;
  std::string path_;
};

}  // namespace marchline
