#pragma once
// Screenshot: what the window shows, read back from the framebuffer and written as PNG.
#include <string>

namespace engine::backend {

/// Reads the `width` x `height` back buffer (before it is presented) into `file`; false with
/// `error` naming the file when it cannot be written.
bool WriteScreenshot(const std::string& file, int width, int height, std::string& error);

}  // namespace engine::backend
