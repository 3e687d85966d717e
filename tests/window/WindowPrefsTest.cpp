// The window's own settings in the data folder's window.json: stored and read back whole,
// defaults where there is no file, a file that is not ours or a value out of range never
// stops the game (the value keeps its default), and a failed store says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/window/WindowPrefs.h"
#include "window/WindowProcess.h"

namespace window_test {
namespace {

using marchline::WindowPrefs;

std::string Folder(const std::string& name) { return TempDir("prefs-" + name); }

TEST(WindowPrefs, AreStoredAndReadBackWhole) {
  const std::string dir = Folder("round-trip") + "/not/made/yet";
  WindowPrefs p;
  p.volume = 0.35f;
  p.fullscreen = true;
  p.vsync = false;
  p.width = 700;
  p.height = 900;
  std::string error, warning;
  ASSERT_TRUE(p.Save(dir, error)) << error;
  EXPECT_EQ(WindowPrefs::Load(dir, warning), p);
  EXPECT_EQ(warning, "");
  EXPECT_FALSE(std::filesystem::exists(dir + "/window.json.new")) << "nothing left beside it";
  // No file yet: the defaults, quietly.
  EXPECT_EQ(WindowPrefs::Load(Folder("none"), warning), WindowPrefs{});
  EXPECT_EQ(warning, "");
}

struct BadFile {
  const char* name;
  const char* text;
  bool warned;  // the whole file is refused (else only the bad value is)
};

class WindowPrefsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(WindowPrefsFile, NeverStopsTheGameAndKeepsDefaultsForWhatItCannotUse) {
  const std::string dir = Folder(GetParam().name);
  std::ofstream(dir + "/window.json") << GetParam().text;
  std::string warning;
  WindowPrefs p = WindowPrefs::Load(dir, warning);
  EXPECT_EQ(p, WindowPrefs{});
  if (GetParam().warned) {
    EXPECT_NE(warning.find(dir + "/window.json"), std::string::npos) << warning;
  } else {
    EXPECT_EQ(warning, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowPrefsFile,
    ::testing::Values(
        BadFile{"NotJson", "{\"format\": \"marchline-window/1\", \"volume\": ", true},
        BadFile{"Empty", "", true},
        BadFile{"OtherFormat", R"({"format": "marchline-scene/1", "volume": 0.5})", true},
        BadFile{"OutOfRange",
                R"({"format": "marchline-window/1", "volume": 3, "width": 20, "height": 99999})",
                false},
        BadFile{"WrongTypes",
                R"({"format": "marchline-window/1", "volume": "loud", "fullscreen": 1,
                    "vsync": "no", "width": "wide"})",
                false}),
    [](const ::testing::TestParamInfo<BadFile>& file) { return std::string(file.param.name); });

TEST(WindowPrefs, AFailedStoreSaysWhyAndKeepsTheOldFile) {
  const std::string dir = Folder("blocked");
  WindowPrefs old;
  old.volume = 0.5f;
  std::string error, warning;
  ASSERT_TRUE(old.Save(dir, error)) << error;
  // A folder where the new file would be written beside it.
  std::filesystem::create_directories(dir + "/window.json.new/x");
  WindowPrefs changed = old;
  changed.volume = 0.9f;
  EXPECT_FALSE(changed.Save(dir, error));
  EXPECT_NE(error.find("window.json"), std::string::npos) << error;
  EXPECT_EQ(WindowPrefs::Load(dir, warning), old);
}

}  // namespace
}  // namespace window_test
