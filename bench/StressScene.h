#pragma once
// StressScene: a battle of N units a side on a long field, built from the game's own classes,
// for measuring how the game's cost grows with its work.
//
// The field is 30 units wide and grows with N, so the density stays the same at every size:
// each army stands in ranks of 20, 1.5 units apart, the two fronts 10 units from each other.
// Every unit walks the navigation mesh (NavMeshAgent, AgentMovement) and carries a capsule
// body, a sensing sphere (Checker) and a gun (ShootController) firing homing bullets. Both
// zones have 4 spawners sending waves and 2 cannons (Pooshka) shelling the front; towers
// (Tower, with their own sensors and guns) stand along both sides of the field, one pair every
// 25 units of length. Units die and waves replace them, so a long run keeps objects coming and
// going.
//
//   bench::StressScene scene(1000);
//   for (int i = 0; i < 600; ++i) scene.world.Tick(bench::StressScene::kDt);
#include <memory>
#include <vector>

#include "ArmyKit.h"
#include "army/ArmyLineRender.h"
#include "flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/storage/PlayerPrefs.h"

namespace bench {

class StressScene {
 public:
  static constexpr float kDt = 1.0f / 60;
  static constexpr int kRankWidth = 20;
  static constexpr float kSpacing = 1.5f;
  static constexpr float kGap = 10;         // between the two fronts
  static constexpr float kTowerEvery = 25;  // field length per pair of towers

  engine::World world;

  /// `perSide` units a side (250 to 4,000 is the range measured); `seed` fixes the randomness.
  explicit StressScene(int perSide, uint32_t seed = 3) {
    engine::PlayerPrefs::Reset();
    engine::Random::InitState(seed);
    Target::friendlyPoses_.clear();
    depth_ = kSpacing * static_cast<float>((perSide + kRankWidth - 1) / kRankWidth);
    length_ = 2 * depth_ + kGap + 20;
    gm_ = &world.CreateGameObject("Managers").AddComponent<GameManager>();
    gm_->friendlyMat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"));
    gm_->enemyMat = std::make_shared<engine::Material>(engine::Shader::Declare("Standard"));
    gm_->maxTime = 10;
    gm_->coolDown = 10;
    world.CreateGameObject("Line").AddComponent<ArmyLineRender>();
    soldier_ = &kit_.Soldier();
    Field();
    for (int i = 0; i < perSide; ++i) {
      float x = -14.25f + kSpacing * static_cast<float>(i % kRankWidth);
      float row = kSpacing * static_cast<float>(i / kRankWidth);
      engine::Vector3 own(x, 0, 5 + depth_ - row), hostile(x, 0, 5 + depth_ + kGap + row);
      units_.push_back({Place(false, own), false, own});
      units_.push_back({Place(true, hostile), true, hostile});
    }
  }

  /// Length of the field along z, world units.
  float length() const { return length_; }

  /// Every agent's avoidance quality, the soldier template's too (so waves inherit it).
  void SetAvoidance(engine::ObstacleAvoidanceType level) {
    for (engine::Transform* root : world.roots())
      for (auto* a : root->gameObject().GetComponentsInChildren<engine::NavMeshAgent>(true))
        a->obstacleAvoidanceType = level;
  }

  /// Places a fresh unit at its side's back rank for every unit placed by the scene that has
  /// died since, so the placed population stays at `perSide` a side (the spawners' waves come
  /// and go besides). Returns how many were placed.
  int Refill() {
    int placed = 0;
    for (auto& unit : units_) {
      if (unit.unit) continue;
      unit.unit = Place(unit.enemy, unit.at);
      ++placed;
    }
    return placed;
  }

 private:
  void Field() {
    auto& ground = world.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, length_ / 2 - 5});
    ground.AddComponent<engine::BoxCollider>().size = {40, 1, length_ + 20};
    gm_->surface = &world.CreateGameObject("Nav").AddComponent<engine::NavMeshSurface>();
    Level& base = kit_.Zone(0);
    Level& front = kit_.Zone(length_ - 10);
    Level& spare = kit_.Zone(length_ + 50);
    spare.gameObject().SetActive(false);
    gm_->levels = {&base, &front, &spare};
    for (Level* zone : {&base, &front}) {
      float z = zone->transform().position().z;
      for (int i = 0; i < 4; ++i)
        kit_.Spawner(*zone, i, {-9.0f + 6.0f * static_cast<float>(i), 0, z}, *soldier_);
      kit_.Cannon(*zone, {-12, 0, z});
      kit_.Cannon(*zone, {12, 0, z});
    }
    for (float z = kTowerEvery / 2; z < length_ - 10; z += kTowerEvery) {
      Level& side = z < length_ / 2 ? base : front;
      kit_.TowerAt(side, {-18, 0, z});
      kit_.TowerAt(side, {18, 0, z});
    }
  }

  engine::Ref<UnitController> Place(bool enemy, engine::Vector3 at) {
    auto& go = world.Instantiate(soldier_->gameObject(), at, engine::Quaternion::identity());
    auto* unit = go.GetComponent<UnitController>();
    unit->Init(enemy, nullptr);
    return engine::Ref<UnitController>(unit);
  }

  struct Placed {
    engine::Ref<UnitController> unit;  // tests false once the unit is gone
    bool enemy = false;
    engine::Vector3 at;  // where it was first placed
  };
  std::vector<Placed> units_;

  ArmyKit kit_{world};
  GameManager* gm_ = nullptr;
  UnitController* soldier_ = nullptr;
  float depth_ = 0, length_ = 0;
};

}  // namespace bench
