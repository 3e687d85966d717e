#pragma once
// LevelsCost: the upgrade prices of one army type (a row of SpawnerUpgradeUI::costs).
#include <string>
#include <vector>

namespace engine {
template <class T>
class Reflection;
}

struct LevelsCost {
  static void Reflect(engine::Reflection<LevelsCost>& r);

  std::string name;        // a label for the scene data
  std::vector<int> costs;  // entry i: price of raising a group from level i to i + 1
};
