/*
 * Hashes the world after each frame and, when a file is open, adds the hash as a line; Frame
 * returns the hash either way, since the recorder and the replay need it without a file.
 */
#include "app/RecordingHashes.h"

#include "app/Recording.h"

namespace marchline {

bool FrameHashes::Open(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  file_.open(path, std::ios::binary | std::ios::trunc);
  path_ = path;
  if (file_) return true;
  error = "cannot write the hashes " + path;
  return false;
}

uint64_t FrameHashes::Frame(engine::World& world) {
  uint64_t h = hash_.Of(world);
  if (file_.is_open()) file_ << HashText(h) << '\n';
  return h;
}

bool FrameHashes::Close(std::string& error) {
  if (!file_.is_open()) return true;
  // Closing flushes the buffered lines, so a write that fails this late still shows in the
  // stream's state below.
  file_.close();
  if (file_) return true;
  error = "cannot write the hashes " + path_;
  return false;
}

}  // namespace marchline
