#pragma once
// A headless run of the game as a player plays it: the zone game's scene with the autopilot.
// Settings live in the given data folder; the autopilot's lines are dropped.
#include <cstdlib>
#include <ostream>
#include <string>

#include "app/ScenarioRunner.h"

namespace reliability {

/// The game's scene, or MARCHLINE_GAME_SCENE (scripts/soak points it at a copy of the assets,
/// so content edited during a long run does not change the game under it).
inline std::string GameScene() {
  const char* scene = std::getenv("MARCHLINE_GAME_SCENE");
  if (scene && *scene) return scene;
  return std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
}

/// Options for `frames` frames of the game in `dataDir` (seed `seed`).
inline marchline::RunOptions GameRun(const std::string& dataDir, long long frames,
                                     uint64_t seed = 1) {
  static std::ostream quiet(nullptr);
  marchline::RunOptions o;
  o.scene = GameScene();
  o.autoplay = true;
  o.autoplayOut = &quiet;
  o.frames = frames;
  o.seed = seed;
  o.dataDir = dataDir;
  return o;
}

}  // namespace reliability
