// Stored settings: typed reads, persistence across opens, one commit per frame, keys that
// look like SQL, and files that are not settings databases.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsCommit.h"
#include "platform/storage/SettingsStore.h"
#include "storage/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Tests in this fixture work on a settings.sqlite in a temporary folder of their own. PlayerPrefs
// is used through static calls, so its state would outlive a test without the Reset in TearDown.
// TearDown runs before the members are destroyed, so that Reset happens while the folder still
// exists.
class SettingsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against settings that did
  // not open.
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir.path())); }
  void TearDown() override { PlayerPrefs::Reset(); }
  std::string file() const { return dir.path() + "/settings.sqlite"; }
  /// What another process opening the file now would read.
  std::optional<SettingsStore::Value> OnDisk(const std::string& key) {
    // A second store on the same file is used instead of PlayerPrefs, whose answer could come from
    // a change that is not committed yet.
    SettingsStore other;
    other.Open(file());
    return other.Get(key);
  }
  TempDir dir;
};
}  // namespace

TEST_F(SettingsTest, IntsAndTextsKeepTheirKind) {
  PlayerPrefs::SetInt("Moneys", 250);
  PlayerPrefs::SetString("RateUsNext", "2026-12-24");
  EXPECT_EQ(PlayerPrefs::GetInt("Moneys"), 250);
  EXPECT_EQ(PlayerPrefs::GetString("RateUsNext"), "2026-12-24");
  // A read of the other kind gives the default, as does a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsNext", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("Moneys", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("Gems", 7), 7);
  EXPECT_TRUE(PlayerPrefs::HasKey("Moneys"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Gems"));
  PlayerPrefs::SetString("Moneys", "text now");  // a key may change kind
  // The text must replace the number: if the old 250 were still stored beside it, this read would
  // return 250 instead of the default.
  EXPECT_EQ(PlayerPrefs::GetInt("Moneys", -1), -1);
}

TEST_F(SettingsTest, SavedValuesSurviveReopening) {
  PlayerPrefs::SetInt("Level", 3);
  PlayerPrefs::SetInt("Gone", 1);
  PlayerPrefs::SetString("Name", "hero");
  // The key is set and deleted before the same Save, so the deletion has to win over the earlier
  // write.
  PlayerPrefs::DeleteKey("Gone");
  PlayerPrefs::Save();
  // Opening again makes the reads below depend on what reached the file.
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "hero");
  EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
  // DeleteAll and the write after it share one Save, so their order matters: Level must go, while
  // After, set later, must stay.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("After", 1);
  PlayerPrefs::Save();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
  EXPECT_EQ(PlayerPrefs::GetInt("After"), 1);
}

TEST_F(SettingsTest, KeysAndValuesThatLookLikeSqlAreJustText) {
  // Pasted into a quoted SQL statement, this key would close the string and the bracket, drop the
  // table and comment out the rest. Reading Level back afterwards shows that the table is still
  // there.
  const std::string key = "x'); DROP TABLE settings; --";
  const std::string value = "'; DELETE FROM settings; \" ok";
  PlayerPrefs::SetString(key, value);
  PlayerPrefs::SetInt("Level", 1);
  PlayerPrefs::Save();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetString(key), value);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
}

TEST_F(SettingsTest, AFrameIsCommittedAtItsEndAndNotBefore) {
  World world;
  // Installing this system is what changes the meaning of Save for the rest of the test. In the
  // tests without it, Save is expected to write by itself.
  world.System<PlayerPrefsCommit>();
  PlayerPrefs::SetInt("Level", 1);
  PlayerPrefs::Save();  // with a frame commit installed, Save waits for the frame's end
  EXPECT_FALSE(OnDisk("Level").has_value());
  // The tick ends the frame, and with it comes the commit that the second reader can see.
  world.Tick(1.0f / 60);
  // The check is fatal because the next line dereferences the optional. There, std::get throws if
  // the value is not held as an int.
  ASSERT_TRUE(OnDisk("Level").has_value());
  EXPECT_EQ(std::get<int>(*OnDisk("Level")), 1);
}

TEST_F(SettingsTest, ChangesLeftAtTheLastFrameAreCommittedWithTheWorld) {
  {
    // The inner scope destroys the world before the file is read. The change comes after the last
    // tick and Save is not called, so the world's destruction is the remaining chance to commit
    // it.
    World world;
    world.System<PlayerPrefsCommit>();
    world.Tick(1.0f / 60);
    PlayerPrefs::SetInt("Late", 9);
  }
  ASSERT_TRUE(OnDisk("Late").has_value());
}

// The writers are lambdas without captures, which is what lets them convert to a plain function
// pointer. The text in `what` becomes part of a gtest name, so it must be unique and made of
// letters, digits and underscores.
struct BrokenFile {
  const char* what;
  void (*write)(const std::string& path);
};

// There is no SetUp that opens the settings, because the broken file has to be in place before the
// first Open.
class BrokenSettingsTest : public ::testing::TestWithParam<BrokenFile> {
 protected:
  void TearDown() override { PlayerPrefs::Reset(); }
  TempDir dir;
};

const BrokenFile kBroken[] = {
    {"text", [](const std::string& p) { std::ofstream(p) << "this is not a database"; }},
    {"damaged_database",
     [](const std::string& p) {
       {
         // This scope destroys the store before its file is overwritten through a separate stream.
         SettingsStore s;
         s.Open(p);
         // 200 values of 200 characters are 40,000 bytes of text, so the file reaches well past
         // the range overwritten below.
         for (int i = 0; i < 200; ++i) s.Set("key" + std::to_string(i), std::string(200, 'x'));
         s.Commit();
       }
       // Opening for both input and output keeps the existing bytes; output alone would empty the
       // file.
       std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
       // The junk covers bytes 1064 to 4063 (1064 + 3000 = 4064). SQLite's 100-byte header stays
       // intact, so the file still begins like a database and the damage lies further in.
       f.seekp(1024 + 40);
       std::string junk(3000, '\x7f');
       f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"foreign_database",
     [](const std::string& p) {
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       // This is a valid SQLite file that has a table, but not the settings table.
       sqlite3_exec(db, "CREATE TABLE photos(id INTEGER)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
};

TEST_P(BrokenSettingsTest, IsMovedAsideAndAFreshFileStarts) {
  const std::string file = dir.path() + "/settings.sqlite";
  GetParam().write(file);
  // The capture begins after the file is written, so log lines from the writer's own SettingsStore
  // are not counted.
  Log::Capture log;
  EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(log.Count("moved aside"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("key0", -1), -1);
  PlayerPrefs::SetInt("Level", 2);
  PlayerPrefs::Save();
  // The second Open shows that the replacement file can itself be read again.
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
  int aside = 0;
  // Each match adds 1. Names ending in .sqlite-wal are left out, so such a companion file cannot
  // pass for the moved database.
  for (const auto& e : fs::directory_iterator(dir.path()))
    aside += e.path().filename().string().starts_with("settings.sqlite.broken-") &&
             e.path().extension() != ".sqlite-wal";
  EXPECT_GE(aside, 1);
}

// The generator puts `what` at the end of the test name, as in
// Files/BrokenSettingsTest.IsMovedAsideAndAFreshFileStarts/text.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsTest, ::testing::ValuesIn(kBroken),
                         [](const auto& instance) { return std::string(instance.param.what); });

// Rows of a good file are read one by one: a value of another type or past the int range is
// missing for its key alone (its default), with one log line; every other key is kept.
TEST(SettingsRows, AnOddValueIsMissingForItsKeyAlone) {
  TempDir dir;
  const std::string file = dir.path() + "/settings.sqlite";
  {
    // The good rows are committed and the store destroyed before a raw connection adds the odd
    // ones.
    SettingsStore s;
    s.Open(file);
    s.Set("Level", 1);
    s.Set("Moneys", 500);
    s.Set("RateUsNext", "2026-12-24");
    s.Commit();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The rows are odd in different ways: a fraction, no value at all, a number above the int
  // maximum of 2147483647, a number and a text together, a blob as the key, and a blob as the
  // text.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO settings VALUES('Gems', 3.5, NULL), ('HP', NULL, NULL),"
                         "('Damage', 9223372036854775807, NULL), ('GoldLevel', 1, 'one'),"
                         "(x'00ff', 1, NULL), ('BodyId', NULL, x'01')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Log::Capture log;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  // Odd rows must not condemn the file, unlike the broken files above.
  EXPECT_EQ(log.Count("moved aside"), 0);
  EXPECT_EQ(log.Count("unreadable"), 1) << "one line for all odd values";
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Moneys"), 500);
  EXPECT_EQ(PlayerPrefs::GetString("RateUsNext"), "2026-12-24");
  // Five of the six odd rows are asked for by name. The one with a blob key has no text name, so
  // it shows only through the log count.
  for (const char* key : {"Gems", "HP", "Damage", "GoldLevel", "BodyId"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(key, -7), -7) << key;
  }
  PlayerPrefs::SetInt("Gems", 20);  // a write mends its key
  PlayerPrefs::Save();
  PlayerPrefs::Reset();
  Log::Capture again;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 20);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
  // This test has no fixture, so it resets PlayerPrefs itself, before the temporary folder is
  // removed.
  PlayerPrefs::Reset();
}
