// The Debian package (cpack, as scripts/package makes it): the installed tree under /usr,
// and the library packages worked out by dpkg-shlibdeps rather than listed by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "install/Program.h"
#include "storage/TempDir.h"

using namespace install_test;
namespace fs = std::filesystem;

// Packs the existing build into a temporary folder, then asks dpkg-deb for the file list and the
// Depends field. Nothing is installed on the machine.
TEST(Package, HoldsTheInstallTreeUnderUsrAndNamesItsLibraries) {
  if (!OnPath("dpkg-deb") || !OnPath("dpkg-shlibdeps"))
    GTEST_SKIP() << "needs dpkg-deb and dpkg-shlibdeps (Debian's dpkg-dev)";
  TempDir out;
  // -B sends the package to the temporary folder, so the search below cannot pick up one left by
  // an earlier run.
  ProgramResult packed = RunProgram(
      {CPACK_COMMAND, "--config", MARCHLINE_BUILD_DIR "/CPackConfig.cmake", "-B", out.path()});
  ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;
  // Stays empty when cpack ends with success but makes no .deb; the assertion below then shows
  // what cpack printed.
  std::string deb;
  for (const auto& e : fs::directory_iterator(out.path()))
    if (e.path().extension() == ".deb") deb = e.path().string();
  ASSERT_FALSE(deb.empty()) << packed.out;

  ProgramResult list = RunProgram({"dpkg-deb", "-c", deb});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  const std::string id = MARCHLINE_APP_ID;
  const std::string files[] = {
      "./usr/bin/marchline",
      "./usr/share/marchline/scenes/game.json",
      "./usr/share/marchline/prefabs/Hero.json",
      "./usr/share/marchline/assets.json",
      "./usr/share/applications/" + id + ".desktop",
      "./usr/share/metainfo/" + id + ".metainfo.xml",
      "./usr/share/icons/hicolor/48x48/apps/" + id + ".png",
      "./usr/share/icons/hicolor/128x128/apps/" + id + ".png",
      "./usr/share/icons/hicolor/256x256/apps/" + id + ".png",
      "./usr/share/icons/hicolor/scalable/apps/" + id + ".svg",
      "./usr/share/man/man6/marchline.6",
  };
  // Each line of the listing ends with the path. The space before it and the line break after it
  // make the whole path count, so "marchline.6.gz" would not pass for "marchline.6".
  for (const std::string& f : files)
    EXPECT_NE(list.out.find(" " + f + "\n"), std::string::npos) << f << " is not in:\n" << list.out;
  // Nothing outside /usr: a package must not write into the build machine's folders.
  EXPECT_FALSE(std::regex_search(list.out, std::regex(" \\./(?!usr/)[^\n]*\n"))) << list.out;

  // With a field name, -f prints that field's value alone. The checks look for a part of each
  // package name, so suffixes and version limits may vary between systems.
  ProgramResult depends = RunProgram({"dpkg-deb", "-f", deb, "Depends"});
  EXPECT_NE(depends.out.find("libsdl2"), std::string::npos) << depends.out;
  EXPECT_NE(depends.out.find("libc6"), std::string::npos) << depends.out;
  EXPECT_NE(depends.out.find("fonts-dejavu-core"), std::string::npos) << depends.out;
}
