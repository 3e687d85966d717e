#pragma once
// Where the game's data (scenes/game.json, prefabs/, assets.json) is found at run time:
//   1. beside the program: ../share/marchline from the executable's folder (an installed copy)
//   2. $MARCHLINE_DATA
//   3. the source tree's assets/, for an executable still in its build folder
// The first place holding scenes/game.json and assets.json wins.
#include <string>
#include <vector>

namespace marchline {

/// The places to look in, in order; an empty string is a place that does not apply.
struct GameDataPlaces {
  std::string besideProgram;    // <executable's folder>/../share/marchline
  std::string fromEnvironment;  // $MARCHLINE_DATA; empty when unset
  std::string sourceTree;       // <source>/assets; empty for an executable outside its build folder
};

/// The outcome of a search: where the data is, and every place looked in.
struct GameDataSearch {
  std::string found;                // the data folder; empty when no place holds the data
  std::vector<std::string> looked;  // each place as the refusal names it

  /// The game's first scene (found/scenes/game.json); empty when nothing was found.
  std::string GameScene() const;
  /// One line for standard error naming every place looked in, when nothing was found.
  std::string Refusal() const;
};

/// Searches `places` in order. Pure apart from reading the file system.
GameDataSearch FindGameData(const GameDataPlaces& places);

/// This process's places: the executable from /proc/self/exe, the environment, the compiled-in
/// source tree when the executable lives in the build folder it was built in.
GameDataPlaces ThisProgramsPlaces();

/// FindGameData(ThisProgramsPlaces()), searched once per process.
const GameDataSearch& GameData();

}  // namespace marchline
