#pragma once
// Builds the text of a scene with a chain of zones, each with a spawn point, two bridges, an
// enemy tower and a friendly tower, plus the managers the chain talks to.
#include <string>

namespace flowtest {

struct ChainOptions {
  int zones = 5;
  int selectLevel = -1;
  float maxTime = 2;
  float coolDown = 0;
  bool withEnemyTowers = true;
};

std::string ChainScene(const ChainOptions& options);

}  // namespace flowtest
