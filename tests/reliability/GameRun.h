#pragma once
// A headless run of the game: the hero zone with the script that wins it. Settings live in
// the given data folder.
#include <string>

#include "app/ScenarioRunner.h"

namespace reliability {

inline std::string GameScene() {
  return std::string(MARCHLINE_TEST_DATA) + "/hero/fixtures/hero_zone.json";
}

/// Options for `frames` frames of the game in `dataDir` (seed `seed`).
inline marchline::RunOptions GameRun(const std::string& dataDir, long long frames,
                                     uint64_t seed = 1) {
  marchline::RunOptions o;
  o.scene = GameScene();
  if (o.scene.ends_with("hero_zone.json"))
    o.script = std::string(MARCHLINE_TEST_DATA) + "/hero/fixtures/win_zone.script.json";
  o.frames = frames;
  o.seed = seed;
  o.dataDir = dataDir;
  return o;
}

}  // namespace reliability
