#include "app/GameData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace marchline {

namespace fs = std::filesystem;

namespace {
bool HoldsData(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder) / "scenes" / "game.json", ec) &&
         fs::is_regular_file(fs::path(folder) / "assets.json", ec);
}

/// Whether `path` is `folder` or inside it, both taken as the file system resolves them.
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  return std::mismatch(f.begin(), f.end(), p.begin(), p.end()).first == f.end();
}
}  // namespace

std::string GameDataSearch::GameScene() const {
  return found.empty() ? "" : (fs::path(found) / "scenes" / "game.json").string();
}

std::string GameDataSearch::Refusal() const {
  std::string text = "marchline: no game data (scenes/game.json and assets.json) in ";
  for (size_t i = 0; i < looked.size(); ++i) text += (i ? ", " : "") + looked[i];
  return text + "; set MARCHLINE_DATA to the folder that holds it";
}

GameDataSearch FindGameData(const GameDataPlaces& places) {
  GameDataSearch search;
  auto look = [&](const std::string& folder, const std::string& what) {
    if (!search.found.empty()) return;
    if (folder.empty()) {
      search.looked.push_back(what);
      return;
    }
    search.looked.push_back(folder + " (" + what + ")");
    if (HoldsData(folder)) search.found = fs::path(folder).lexically_normal().string();
  };
  look(places.besideProgram,
       places.besideProgram.empty() ? "beside the program: unknown" : "beside the program");
  look(places.fromEnvironment,
       places.fromEnvironment.empty() ? "$MARCHLINE_DATA: not set" : "$MARCHLINE_DATA");
  if (!places.sourceTree.empty()) look(places.sourceTree, "the source tree");
  return search;
}

GameDataPlaces ThisProgramsPlaces() {
  GameDataPlaces places;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) places.besideProgram = (exe.parent_path() / MARCHLINE_DATA_FROM_BIN).string();
  if (const char* env = std::getenv("MARCHLINE_DATA"); env && env[0]) places.fromEnvironment = env;
  // Only a development build reads the tree it was built from: an installed copy that found
  // nothing must say so, not quietly play a checkout that happens to be on the machine.
  if (!ec && Inside(exe, MARCHLINE_BUILD_DIR))
    places.sourceTree = (fs::path(MARCHLINE_SOURCE_DIR) / "assets").string();
  return places;
}

const GameDataSearch& GameData() {
  static const GameDataSearch search = FindGameData(ThisProgramsPlaces());
  return search;
}

}  // namespace marchline
