// Scenes with which the game would hang or stop working: a spawn period of 0 or less (a wave
// every frame, without end), a chain of fewer than three zones, a hero upgrade table without
// rows. `marchline validate` names the field and exits 2; `marchline run` refuses the scene
// with exit 2 before anything wakes, instead of playing on with an error in its log.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "app/Validate.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"

using nlohmann::json;

namespace {
const std::string kGame = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";

/// The first component of `type` in the scene, wherever it is.
json* FindComponent(json& objects, const std::string& type) {
  for (json& o : objects) {
    for (json& c : o["components"])
      if (c["type"] == type) return &c;
    if (o.contains("children"))
      if (json* c = FindComponent(o["children"], type)) return c;
  }
  return nullptr;
}

struct Fault {
  const char* name;
  const char* type;
  std::function<void(json& fields)> apply;
  const char* named;  // what the refusal names
};

const Fault kFaults[] = {
    {"spawn_period_0", "GameManager", [](json& f) { f["maxTime"] = 0; },
     "GameManager.maxTime is 0"},
    {"spawn_period_negative", "GameManager", [](json& f) { f["maxTime"] = -2.5; },
     "GameManager.maxTime is -2.5"},
    {"two_zones", "GameManager",
     [](json& f) {
       f["levels"] = json::array({f["levels"][0], f["levels"][1]});
     },
     "GameManager.levels has 2 zone(s)"},
    {"no_hero_levels", "PlayerUpgradeUI", [](json& f) { f["costs"] = json::array(); },
     "PlayerUpgradeUI.costs is empty"},
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class SetUpFault : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override { marchline::RegisterAllComponents(); }
  void TearDown() override { engine::PlayerPrefs::Reset(); }
  /// The game's scene with the fault, written beside the test's data folder.
  std::string FaultyScene() {
    json scene = json::parse(std::ifstream(kGame));
    json* c = FindComponent(scene["objects"], GetParam().type);
    EXPECT_NE(c, nullptr);
    if (c) GetParam().apply((*c)["fields"]);
    const std::string file = dir.path() + "/faulty.json";
    std::ofstream(file) << scene.dump(1);
    return file;
  }
  TempDir dir;
};
}  // namespace

TEST_P(SetUpFault, ValidateNamesTheFieldAndRunRefusesTheScene) {
  const std::string scene = FaultyScene();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(marchline::ValidateFile(scene), marchline::kExitBadInput);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(GetParam().named), std::string::npos) << said;

  marchline::RunOptions o;
  o.scene = scene;
  o.frames = 600;
  o.dataDir = dir.path() + "/data";
  long long played = 0;
  o.afterFrame = [&](engine::World&, long long f) { played = f; };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(marchline::ScenarioRunner(o).Run(), marchline::kExitBadInput);
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(GetParam().named), std::string::npos) << said;
  EXPECT_EQ(played, 0) << "no frame of a scene that cannot work";
}

INSTANTIATE_TEST_SUITE_P(Fields, SetUpFault, ::testing::ValuesIn(kFaults),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SetUpFaultGame, TheGameItselfHasNone) {
  marchline::RegisterAllComponents();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(marchline::ValidateFile(kGame), marchline::kExitOk);
  ::testing::internal::GetCapturedStdout();
}
