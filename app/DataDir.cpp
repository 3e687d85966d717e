#include "app/DataDir.h"

#include <cstdlib>

namespace marchline {

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/marchline";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/marchline";
  return "./marchline-data";
}

}  // namespace marchline
