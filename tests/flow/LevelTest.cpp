// A zone's side announcements and its capture.
#include <gtest/gtest.h>

#include "flow/Level.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

namespace {
// Each Frame ends with a "|" entry, so comparing the log checks which frame an event came in as
// well as the order. The listeners are attached before a test calls Init, so the first
// announcement is caught too. They capture this, so an instance must not be copied or moved: its
// callbacks would still write to the old object's log.
struct ZoneWorld {
  engine::World world;
  Level* level = nullptr;
  std::vector<std::string> log;
  ZoneWorld() {
    auto& go = world.CreateGameObject("Zone");
    level = &go.AddComponent<Level>();
    level->changeState.AddListener(
        [this](bool f) { log.push_back(f ? "changeState(true)" : "changeState(false)"); });
    level->endLevelEvent.AddListener([this] { log.push_back("endLevelEvent"); });
    level->StartLevel.AddListener([this] { log.push_back("StartLevel"); });
  }
  void Frame() {
    world.Tick(support::kPhysicsStep);
    log.push_back("|");
  }
};
}  // namespace

TEST(Level, AFriendlyZoneAnnouncesItsSideThenItsEndOneFrameApart) {
  ZoneWorld z;
  z.level->Init(true, 4);
  z.Frame();
  z.Frame();
  // A third frame with nothing before its bar shows that the end is announced once and not
  // repeated.
  z.Frame();
  EXPECT_EQ(z.log, (std::vector<std::string>{"changeState(true)", "|", "endLevelEvent", "|", "|"}));
  EXPECT_EQ(z.level->LevelID, 4);
}

TEST(Level, AHostileZoneStartsAndIsWonOnlyWhenBothConditionsMeet) {
  ZoneWorld z;
  z.level->Init(false, 1);
  z.Frame();
  z.Frame();
  EXPECT_EQ(z.log, (std::vector<std::string>{"changeState(false)", "|", "StartLevel", "|"}));
  z.log.clear();
  int canEnd = 0;
  Level::levelCanEnded().AddListener(z.level, "count", [&] { ++canEnd; });
  EXPECT_FALSE(z.level->PlayerJoinLevel()) << "the tower still stands";
  z.level->PLayerLeaveLevel();
  z.level->LevelComplete();
  EXPECT_EQ(canEnd, 1);
  EXPECT_FALSE(z.level->isFriendly);
  EXPECT_TRUE(z.level->PlayerJoinLevel());
  // Both entries come from inside PlayerJoinLevel: no Frame has run since the log was cleared,
  // hence no bar. LevelComplete had raised the class-wide signal before that but left the zone
  // hostile.
  EXPECT_EQ(z.log, (std::vector<std::string>{"endLevelEvent", "changeState(true)"}));
  EXPECT_FALSE(z.level->PlayerJoinLevel()) << "a second arrival changes nothing";
  z.level->LevelComplete();
  EXPECT_TRUE(z.level->isFriendly);
  EXPECT_EQ(canEnd, 2) << "a fall in a friendly zone still raises the class-wide signal";
  EXPECT_EQ(z.log.size(), 2u);
}
