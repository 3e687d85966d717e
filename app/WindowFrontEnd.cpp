#include "app/WindowFrontEnd.h"

#include <iostream>

#include "app/Cli.h"

namespace marchline {

namespace {
WindowPlayer& Player() {
  static WindowPlayer player = nullptr;
  return player;
}
}  // namespace

void SetWindowPlayer(WindowPlayer player) { Player() = player; }

int RunWindowFrontEnd(const WindowRequest& request) {
  if (!Player()) {
    std::cerr << "marchline: this build has no window; use `marchline run --scene F`\n";
    return kExitBadInput;
  }
  return Player()(request);
}

}  // namespace marchline
