/*
 * Hands a play request to the registered window player, or to a headless autopilot run when there
 * is no player and the request allows that, or when the player answers kNoDisplay.
 */
#include "app/WindowFrontEnd.h"

#include <filesystem>
#include <iostream>

#include "app/Cli.h"
#include "app/GameData.h"
#include "app/ScenarioRunner.h"

namespace marchline {

namespace {
WindowPlayer& Player() {
  // A function-local static is ready even if another file's static initialiser registers the
  // player first.
  static WindowPlayer player = nullptr;
  return player;
}

int PlayHeadless(const WindowRequest& request) {
  std::cerr.flush();
  RunOptions o;
  o.scene = GameSceneFile(request.scene);
  // An empty name, when the game data has no scene either, also fails this test.
  if (!std::filesystem::exists(o.scene)) {
    std::cerr << "marchline: no scene " << o.scene << "; give one with `marchline run --scene F`\n";
    return kExitBadInput;
  }
  o.dataDir = request.dataDir;
  o.seed = request.seed;
  o.autoplay = true;
  return ScenarioRunner(o).Run();
}
}  // namespace

void SetWindowPlayer(WindowPlayer player) { Player() = player; }

std::string GameSceneFile(const std::string& requested) {
  return requested.empty() ? GameData().GameScene() : requested;
}

int RunWindowFrontEnd(const WindowRequest& request) {
  if (!Player()) {
    if (request.headlessFallback) {
      std::cerr << "marchline: this build has no window; playing headless with the autopilot\n";
      return PlayHeadless(request);
    }
    std::cerr << "marchline: this build has no window; use `marchline run --scene F`\n";
    return kExitBadInput;
  }
  int code = Player()(request);
  // kNoDisplay is by contract given only under `headlessFallback`, so the flag is not tested
  // again.
  return code == kNoDisplay ? PlayHeadless(request) : code;
}

}  // namespace marchline
