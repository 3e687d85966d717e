/*
 * Checks the environment for a display before starting SDL, and times frames on SDL's performance
 * counter. SDL_Quit in the destructor ends all of SDL, so whatever was made from it must be gone
 * by then. Lap moves the mark that WaitRest measures from.
 */
#include "platform/backend/Display.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::backend {

namespace {
// A variable set to an empty string counts as unset.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::unique_ptr<Display> Display::Open(std::string& why) {
  if (!Set("SDL_VIDEODRIVER")) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return nullptr;
    }
    // Probing for Wayland on an X display only prints noise.
    if (!Set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // Copied, since the message below still needs the name after SDL_Quit.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!Set("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    why = "only SDL's " + driver + " video driver is available";
    return nullptr;
  }
  return std::unique_ptr<Display>(new Display);
}

Display::~Display() { SDL_Quit(); }

FramePacer::FramePacer()
    : last_(SDL_GetPerformanceCounter()),
      ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FramePacer::Lap() {
  uint64_t now = SDL_GetPerformanceCounter();
  double seconds = static_cast<double>(now - last_) / ticksPerSecond_;
  last_ = now;
  return seconds;
}

void FramePacer::WaitRest(double frameSeconds) const {
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / ticksPerSecond_;
  // The cast drops part milliseconds: 16.67 ms wanted with 4 ms spent asks for 12.
  if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
}

}  // namespace engine::backend
