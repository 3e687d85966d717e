// The installed game: `cmake --install` into a folder of its own lays out the system's
// folders, the desktop files pass their validators, and the installed program finds its data
// from its own location, from any working folder, with the source tree out of its reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "install/Program.h"
#include "storage/TempDir.h"

using namespace install_test;
namespace fs = std::filesystem;

namespace {
const std::string kId = MARCHLINE_APP_ID;

/// A fresh install of this build under a temporary prefix (outside the build folder, so the
/// installed program has no source tree to fall back on).
class Installed : public ::testing::Test {
 protected:
  // SetUp runs before each test, so each one gets its own install and may move or rename parts of
  // it without touching the others. A failed ASSERT here makes googletest skip the test body.
  void SetUp() override {
    // An empty path would turn the prefix into "/prefix", at the root of the file system.
    ASSERT_FALSE(temp_.path().empty());
    prefix_ = temp_.path() + "/prefix";
    ProgramResult r =
        RunProgram({CMAKE_COMMAND, "--install", MARCHLINE_BUILD_DIR, "--prefix", prefix_});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  std::string At(const std::string& relative) const { return prefix_ + "/" + relative; }
  std::string Program() const { return At("bin/marchline"); }

  TempDir temp_;
  std::string prefix_;
};

/// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  std::string b = ReadFile(path);
  // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
  // and the height (4). Testing the size first keeps both compares and the reads up to b[23]
  // inside the string.
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  // Reads a big-endian number. Each byte passes through unsigned char first, since a negative char
  // would sign-extend and fill the higher bytes with ones. The bytes 0, 0, 1, 0 give 256.
  auto be = [&](size_t at) {
    return static_cast<uint32_t>(
        static_cast<unsigned char>(b[at]) << 24 | static_cast<unsigned char>(b[at + 1]) << 16 |
        static_cast<unsigned char>(b[at + 2]) << 8 | static_cast<unsigned char>(b[at + 3]));
  };
  return {be(16), be(20)};
}

// Names are relative to `folder`, so two trees in different places compare equal when they hold
// the same files: "<folder>/a/b.json" becomes "a/b.json". A missing folder makes the iterator
// throw, which googletest reports as a failure.
std::set<std::string> JsonFilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().extension() == ".json") names.insert(fs::relative(e.path(), folder).string());
  return names;
}
}  // namespace

TEST_F(Installed, EveryFileGoesWhereTheSystemLooksForIt) {
  const char* files[] = {
      "bin/marchline",
      "share/marchline/scenes/game.json",
      "share/marchline/assets.json",
      "share/marchline/prefabs/Hero.json",
      "share/man/man6/marchline.6",
  };
  for (const char* f : files) EXPECT_TRUE(fs::is_regular_file(At(f))) << f;
  EXPECT_TRUE(fs::status(Program()).permissions() != fs::perms::none &&
              (fs::status(Program()).permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE(fs::is_regular_file(At("share/applications/" + kId + ".desktop")));
  EXPECT_TRUE(fs::is_regular_file(At("share/metainfo/" + kId + ".metainfo.xml")));
  EXPECT_TRUE(fs::is_regular_file(At("share/icons/hicolor/scalable/apps/" + kId + ".svg")));
  // 48 is looked for in the folder "48x48", and the picture itself must be 48 by 48. A missing or
  // empty file fails here too, since PngSize then gives 0 x 0.
  for (uint32_t size : {48u, 128u, 256u}) {
    std::string folder = std::to_string(size) + "x" + std::to_string(size);
    auto [w, h] = PngSize(At("share/icons/hicolor/" + folder + "/apps/" + kId + ".png"));
    EXPECT_EQ(w, size) << folder;
    EXPECT_EQ(h, size) << folder;
  }
  // Every scene and prefab the game has, and nothing configured half-way.
  const fs::path assets = fs::path(MARCHLINE_SOURCE_DIR) / "assets";
  // Comparing whole sets catches a file left out of the install as well as one too many.
  EXPECT_EQ(JsonFilesIn(At("share/marchline/scenes")), JsonFilesIn(assets / "scenes"));
  EXPECT_EQ(JsonFilesIn(At("share/marchline/prefabs")), JsonFilesIn(assets / "prefabs"));
  const std::string configured[] = {"share/man/man6/marchline.6",
                                    "share/metainfo/" + kId + ".metainfo.xml"};
  // The check is for a single '@' anywhere, so neither of these two files may hold one for another
  // purpose, such as a mail address.
  for (const std::string& f : configured)
    EXPECT_EQ(ReadFile(At(f)).find('@'), std::string::npos) << f << " has an unfilled @VALUE@";
}

TEST_F(Installed, DesktopEntryAndMetadataPassTheirValidators) {
  const std::string desktop = At("share/applications/" + kId + ".desktop");
  const std::string metainfo = At("share/metainfo/" + kId + ".metainfo.xml");
  // The entry's icon is one the theme has, the metadata launches this entry.
  EXPECT_NE(ReadFile(desktop).find("\nIcon=" + kId + "\n"), std::string::npos);
  // The "<" after the id ends the element there, so a longer id does not match.
  EXPECT_NE(ReadFile(metainfo).find("<launchable type=\"desktop-id\">" + kId + ".desktop<"),
            std::string::npos);
  // The skip stands below the text checks, so those still run on a machine without the two tools.
  if (!OnPath("desktop-file-validate") || !OnPath("appstreamcli"))
    GTEST_SKIP() << "needs desktop-file-validate and appstreamcli (scripts/setup installs them)";
  ProgramResult entry = RunProgram({"desktop-file-validate", desktop});
  EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
  // With --no-net the validator does not try to reach the URLs in the metadata, and the result
  // does not depend on a connection.
  ProgramResult meta = RunProgram({"appstreamcli", "validate", "--no-net", metainfo});
  EXPECT_EQ(meta.exitCode, 0) << meta.out << meta.err;
}

// Takes the options from the program's own help, for the program as a whole and for three
// commands, and looks each one up in the installed manual. A new option in the help therefore
// fails this test until the manual has it.
TEST_F(Installed, ManualDescribesEveryOptionTheProgramTakes) {
  // BuiltProgram only tells whether the program may be started at all; the one started below is
  // the installed copy.
  if (BuiltProgram().empty()) GTEST_SKIP() << "the program is not started in this build";
  const std::string manual = ReadFile(At("share/man/man6/marchline.6"));
  // The dash inside the second set keeps a name such as --data-dir in one piece.
  const std::regex option("--[a-z][a-z-]*");
  int seen = 0;
  for (std::string command : {"", "play", "run", "validate"}) {
    std::vector<std::string> argv{Program(), "--help"};
    // A command goes between the program and --help, as in "marchline run --help".
    if (!command.empty()) argv.insert(argv.begin() + 1, command);
    ProgramResult help = RunProgram(argv);
    ASSERT_EQ(help.exitCode, 0) << help.err;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) {
      std::string name = it->str();
      // Manual sources write a dash as "\-", so --data-dir is looked for as "\-\-data\-dir". The
      // replacement text treats only "$" specially, so its backslash is kept as it is.
      std::string roff = std::regex_replace(name, std::regex("-"), "\\-");
      EXPECT_NE(manual.find(roff), std::string::npos)
          << "marchline " << command << " " << name << " is missing from dist/marchline.6.in";
      ++seen;
    }
    if (!command.empty()) {
      // The command must begin a line after the .B or .BI macro, and \b ends the word there, so
      // "running" does not count as "run".
      EXPECT_TRUE(std::regex_search(manual, std::regex("\n\\.BI? " + command + "\\b")))
          << command << " is not described";
    }
  }
  // Without this floor the test would pass when no option was read, because the loop above would
  // check nothing. An option found in several help texts counts each time.
  EXPECT_GT(seen, 20) << "no options read from --help";
}

// The four runs build on each other: data in its installed place, data moved away, data moved with
// the variable naming its new place, and the variable naming a folder without data.
TEST_F(Installed, ProgramFindsItsDataFromAnyFolder) {
  if (BuiltProgram().empty()) GTEST_SKIP() << "the program is not started in this build";
  const std::string data = At("share/marchline");
  const std::string moved = temp_.path() + "/moved-data";
  const std::string settings = temp_.path() + "/settings";
  fs::create_directories(settings);
  // nullopt takes MARCHLINE_DATA out of the child's environment, so a value set in the tester's
  // shell cannot change the result. The run starts in "/", where no relative path leads to the
  // data.
  auto play = [&](std::optional<std::string> env) {
    return RunProgram({{Program(), "run", "--autoplay", "--frames", "20", "--data-dir", settings},
                       "/",
                       {{"MARCHLINE_DATA", env}, {"XDG_STATE_HOME", temp_.path() + "/state"}}});
  };
  ProgramResult installed = play(std::nullopt);
  EXPECT_EQ(installed.exitCode, 0) << installed.err;

  // The first run needs the data where it was installed, so the move comes only after it.
  fs::rename(data, moved);
  ProgramResult none = play(std::nullopt);
  EXPECT_EQ(none.exitCode, 2);
  // Only the bin folder goes through canonical, which throws for a path that does not exist, and
  // the data folder has just been moved away. The ".." stays in the text, so the expected message
  // has the form "<prefix>/bin/../share/marchline".
  const std::string beside = (fs::canonical(At("bin")) / "../share/marchline").string();
  EXPECT_NE(none.err.find(beside + " (beside the program)"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("$MARCHLINE_DATA: not set"), std::string::npos) << none.err;
  EXPECT_EQ(none.err.find(MARCHLINE_SOURCE_DIR), std::string::npos)
      << "an installed program looked in the source tree: " << none.err;

  // The default place is still empty, so success here can only come from the variable.
  ProgramResult fromEnv = play(moved);
  EXPECT_EQ(fromEnv.exitCode, 0) << fromEnv.err;
  // This folder exists, but the data lies a level deeper in moved-data, so the program must refuse
  // it and name both the folder and the variable it came from.
  ProgramResult badEnv = play(temp_.path());
  EXPECT_EQ(badEnv.exitCode, 2);
  EXPECT_NE(badEnv.err.find(temp_.path() + " ($MARCHLINE_DATA)"), std::string::npos) << badEnv.err;
}
