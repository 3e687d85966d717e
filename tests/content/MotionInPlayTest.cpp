// The game's own content in motion: the autopilot plays the first zone headless (its enemy
// tower blown up late in the fight) while the test watches the soldiers' legs, their flinch when
// struck, and the window's combat feedback, which must leave every frame's state exactly as it is
// without it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "army/UnitController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/EffectFeed.h"
#include "platform/serialization/StateHash.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"

namespace {

using engine::EffectFeed;

const std::string kGameScene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";
constexpr long long kPlayFrames = 900;  // 15 s: the first armies meet and fight

/// Plays the game's scene with the autopilot; `watch` sees the world after every frame.
/// With `feed`, the window's effect feed is there from the start and aged every frame, as
/// the presenter does; `settings` run once the stored settings are open.
std::vector<uint64_t> PlayFirstZone(bool feed, const std::function<void(engine::World&)>& watch,
                                    const std::function<void()>& settings = nullptr) {
  TempDir data;
  // Late in the fight the enemy tower is blown up (the game's B key): an explosion.
  const std::string script = data.path() + "/script.json";
  std::ofstream(script) << R"({"events": [{"frame": 700, "key": "B"}]})";
  marchline::RunOptions o;
  o.script = script;
  o.scene = kGameScene;
  o.frames = kPlayFrames;
  o.autoplay = true;
  o.dataDir = data.path();
  std::ostringstream lines;
  o.autoplayOut = &lines;
  std::vector<uint64_t> hashes;
  engine::StateHash hash;
  o.beforeLoad = [&](engine::World& world) {
    if (settings) settings();
    if (feed) world.System<EffectFeed>();
  };
  o.afterFrame = [&](engine::World& world, long long) {
    if (auto* fx = EffectFeed::Of(world)) fx->Advance(1.0f / 60);
    if (watch) watch(world);
    hashes.push_back(hash.Of(world));
  };
  EXPECT_EQ(marchline::ScenarioRunner(o).Run(), marchline::kExitOk);
  return hashes;
}

/// Every unit of the scene (units are made at the root by their spawners).
std::vector<UnitController*> UnitsInScene(engine::World& world) {
  std::vector<UnitController*> out;
  for (engine::Transform* root : world.roots())
    for (UnitController* u : root->gameObject().GetComponentsInChildren<UnitController>())
      out.push_back(u);
  return out;
}

bool IsSoldierUnit(const UnitController& u) {
  return u.Animator && u.Animator->runtimeAnimatorController &&
         u.Animator->runtimeAnimatorController->name == "Soldier";
}

float DegreesBetween(engine::Quaternion a, engine::Quaternion b) {
  float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;
}

}  // namespace

TEST(MotionInPlay, AMarchingSoldiersLegsSwingWhileItsMuzzleStaysPut) {
  engine::Ref<UnitController> walker;
  std::vector<engine::Quaternion> left, right;
  std::vector<engine::Vector3> muzzle;
  bool flinched = false;
  PlayFirstZone(false, [&](engine::World& world) {
    for (UnitController* u : UnitsInScene(world)) {
      if (!IsSoldierUnit(*u)) continue;
      if (u->Animator->currentOverlay() == "Hit") flinched = true;
      if (!walker && !u->isDie && u->Animator->GetFloat("velocity") > 1) walker = u;
    }
    if (!walker || walker->isDie || left.size() >= 40) return;
    const engine::Transform& t = walker->transform();
    left.push_back(t.Find("Model/LegL")->localRotation());
    right.push_back(t.Find("Model/LegR")->localRotation());
    if (const engine::Transform* m = t.Find("Muzzle")) muzzle.push_back(m->localPosition());
  });
  ASSERT_GE(left.size(), 20u) << "a soldier walked for a third of a second";
  float widest = 0, apart = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    widest = std::max(widest, DegreesBetween(left[0], left[i]));
    apart = std::max(apart, DegreesBetween(left[i], right[i]));
  }
  EXPECT_GT(widest, 20.0f) << "the left leg is in another pose frames later";
  EXPECT_GT(apart, 20.0f) << "the legs swing opposite ways";
  for (const auto& m : muzzle) EXPECT_EQ(m, muzzle.front()) << "clips never move the muzzle";
  EXPECT_TRUE(flinched) << "a struck soldier plays its Hit overlay";
}

TEST(MotionInPlay, TheWindowsFeedbackLeavesEveryFrameAsItIs) {
  size_t numbers = 0, shots = 0, pieces = 0, flashes = 0;
  float shake = 0;
  auto count = [&](engine::World& world) {
    const EffectFeed& fx = *EffectFeed::Of(world);
    numbers = std::max(numbers, fx.numbers().size());
    shots = std::max(shots, fx.muzzles().size());
    pieces = std::max(pieces, fx.pieces().size());
    flashes = std::max(flashes, fx.flashes().size());
    engine::Vector2 s = fx.ShakeOffset();
    shake = std::max(shake, std::abs(s.x) + std::abs(s.y));
  };
  std::vector<uint64_t> plain = PlayFirstZone(false, nullptr);
  std::vector<uint64_t> shown = PlayFirstZone(true, count);
  ASSERT_EQ(plain.size(), static_cast<size_t>(kPlayFrames));
  for (size_t f = 0; f < plain.size(); ++f) ASSERT_EQ(plain[f], shown[f]) << "frame " << f + 1;
  EXPECT_GT(numbers, 0u);
  EXPECT_GT(shots, 0u);
  EXPECT_GT(pieces, 0u) << "deaths burst";
  EXPECT_GT(flashes, 0u);
  EXPECT_GT(shake, 0.0f) << "the tower blew up";

  // With both settings off: the flashes stay, no number rises and the view never shakes.
  numbers = flashes = 0;
  shake = 0;
  std::vector<uint64_t> quiet = PlayFirstZone(true, count, [] {
    engine::PlayerPrefs::SetInt("DamageNumbers", 0);
    engine::PlayerPrefs::SetInt("ScreenShake", 0);
  });
  EXPECT_GT(flashes, 0u);
  EXPECT_EQ(numbers, 0u);
  EXPECT_EQ(shake, 0.0f);
}
