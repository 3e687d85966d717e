#include "flow/GameRegistry.h"

namespace game {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  // Game classes are added here as they are built.
}

}  // namespace game
