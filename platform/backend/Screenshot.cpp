/*
 * Copies the back buffer of the current GL context into memory, turns it upright and saves it as a
 * PNG.
 */
#include "platform/backend/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

namespace engine::backend {

bool WriteScreenshot(const std::string& file, int width, int height, std::string& error) {
  const int stride = width * 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  // Rows come without padding, so that row y starts at y * stride, as the flip below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up; PNG rows top-down. Alpha is forced opaque: the window is.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 takes GL row 2 and output row 2 takes GL row 0.
    const unsigned char* src = &pixels[static_cast<size_t>((height - 1 - y) * stride)];
    unsigned char* dst = &flipped[static_cast<size_t>(y * stride)];
    for (int x = 0; x < stride; ++x) dst[x] = (x % 4 == 3) ? 255 : src[x];
  }
  if (stbi_write_png(file.c_str(), width, height, 4, flipped.data(), stride)) return true;
  error = "cannot write the screenshot " + file;
  return false;
}

}  // namespace engine::backend
