#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace marchline {

int RunCli(int argc, char** argv) {
  CLI::App app{"Marchline: a 3D action-strategy game, in a window or headless"};
  app.set_version_flag("--version", std::string("marchline ") + MARCHLINE_VERSION);
  app.require_subcommand(0, 1);
  auto* play = app.add_subcommand("play", "play the game in a window");
  auto* run = app.add_subcommand("run", "run a scene headless with a fixed frame time");
  auto* validate = app.add_subcommand("validate", "check a scene or prefab file");
  std::string file;
  validate->add_option("file", file, "scene or prefab file")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitBadInput;
  }
  if (*play || *run || *validate || app.get_subcommands().empty()) {
    std::cerr << "marchline: scenes cannot be loaded by this build yet\n";
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace marchline
