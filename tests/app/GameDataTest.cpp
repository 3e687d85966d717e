// Finding the game's data: beside the program first, then $MARCHLINE_DATA, then the source
// tree; the first place that holds a whole data folder wins, and a refusal names them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameData.h"
#include "storage/TempDir.h"

using namespace marchline;
namespace fs = std::filesystem;

namespace {
/// A data folder: `whole` holds scenes/game.json and assets.json, otherwise only the scene.
std::string MakeData(const std::string& root, const std::string& name, bool whole) {
  fs::path folder = fs::path(root) / name;
  fs::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "game.json") << "{}";
  if (whole) std::ofstream(folder / "assets.json") << "{}";
  return folder.string();
}

struct DataCase {
  const char* what;
  bool beside, env, source;  // a whole data folder in each place (else a half one)
  const char* found;         // the place's name, "" for none
};
}  // namespace

TEST(GameData, FirstPlaceHoldingTheWholeDataWins) {
  const DataCase cases[] = {
      {"installed beside the program", true, true, true, "beside"},
      {"beside the program missing: the environment", false, true, true, "env"},
      {"only the source tree", false, false, true, "source"},
      {"half a data folder everywhere", false, false, false, ""},
  };
  for (const DataCase& c : cases) {
    TempDir dir;
    GameDataPlaces places{MakeData(dir.path(), "beside", c.beside),
                          MakeData(dir.path(), "env", c.env),
                          MakeData(dir.path(), "source", c.source)};
    GameDataSearch search = FindGameData(places);
    std::string expected = *c.found ? (fs::path(dir.path()) / c.found).string() : "";
    EXPECT_EQ(search.found, expected) << c.what;
    EXPECT_EQ(search.GameScene(), expected.empty() ? "" : expected + "/scenes/game.json") << c.what;
  }
}

TEST(GameData, RefusalNamesEveryPlaceLookedIn) {
  TempDir dir;
  GameDataPlaces places{dir.path() + "/bin/../share/marchline", "", dir.path() + "/src/assets"};
  GameDataSearch search = FindGameData(places);
  EXPECT_TRUE(search.found.empty());
  EXPECT_EQ(search.Refusal(),
            "marchline: no game data (scenes/game.json and assets.json) in " + dir.path() +
                "/bin/../share/marchline (beside the program), $MARCHLINE_DATA: not set, " +
                dir.path() +
                "/src/assets (the source tree); set MARCHLINE_DATA to the folder "
                "that holds it");
  // An installed program has no source tree to name.
  places.sourceTree.clear();
  places.fromEnvironment = dir.path() + "/nowhere";
  EXPECT_EQ(FindGameData(places).looked.size(), 2u);
  EXPECT_NE(FindGameData(places).Refusal().find(dir.path() + "/nowhere ($MARCHLINE_DATA)"),
            std::string::npos);
}

TEST(GameData, ThisTestFindsTheSourceTreeAsADevelopmentBuild) {
  GameDataPlaces places = ThisProgramsPlaces();
  EXPECT_EQ(places.sourceTree, std::string(MARCHLINE_SOURCE_DIR) + "/assets");
  EXPECT_EQ(GameData().found, fs::path(places.sourceTree).lexically_normal().string());
}
