/*
 * Reads the command line into option structs, runs one command and returns its exit code. The Add
 * functions bind each option to a field of a struct that RunCli owns, so parsing fills the structs
 * and the command reads them afterwards. Between the two, RunCli sets what holds for the whole
 * process: the terminate handler, the worker thread count and the folder assets are looked up in.
 * The session log and crash reports are wrapped around the command when the caller asks for them.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/CliChecks.h"
#include "app/CrashReport.h"
#include "app/GameData.h"
#include "app/Replay.h"
#include "app/RunReports.h"
#include "app/ScenarioRunner.h"
#include "app/SessionLog.h"
#include "app/Validate.h"
#include "app/WindowFrontEnd.h"
#include "platform/core/Workers.h"
#include "platform/serialization/SceneLoader.h"

namespace marchline {

namespace {

using PlayOptions = WindowRequest;

/// Threads for the engine's parallel work (engine::Workers); every count plays the same game.
void AddThreads(CLI::App& command, int& threads) {
  // The check refuses 0, so a `threads` still at 0 after parsing means the option was not given.
  command
      .add_option("--threads", threads,
                  "threads for the simulation's parallel work (default: the machine's cores; "
                  "any count plays the same game)")
      ->check(cli::WholeNumber(1));
}

// CLI11 keeps references to the fields of `o`, so `o` must outlive the parse.
void AddPlay(CLI::App& app, PlayOptions& o) {
  auto* play = app.add_subcommand("play", "play the game in a window");
  // CLI11 runs a check on a value that was typed; an omitted scene stays empty and DefaultScene
  // fills it in later.
  play->add_option("--scene", o.scene, "scene file")->check(CLI::ExistingFile);
  play->add_option("--data-dir", o.dataDir, "folder of settings.sqlite")->check(cli::Folder());
  play->add_flag("--fullscreen", o.fullscreen, "fill the screen");
  play->add_option("--size", o.size, "window size WxH, e.g. 540x960");
  play->add_option("--seed", o.seed, "random seed")->check(cli::Seed());
  play->add_option("--frames", o.frames, "play this many frames at 1/60 s, then exit")
      ->check(cli::WholeNumber(1));
  play->add_option("--screenshot", o.screenshot, "with --frames: write the last frame (PNG)");
  play->add_option("--layout", o.layout,
                   "with --frames: write the last frame's interface rectangles (JSON)");
  play->add_option("--script", o.script, "JSON script of input events, replayed in the window")
      ->check(CLI::ExistingFile);
  play->add_option("--record", o.record, "record the session's input (replay with run --replay)");
  play->add_option("--hashes", o.hashes, "write the state hash after every frame, one a line");
  play->add_flag("--autoplay", o.autoplay, "watch the autopilot play in the window");
}

// Returns the subcommand because RunCli adds the thread option to it and later asks it whether it
// was the one chosen.
CLI::App* AddRun(CLI::App& app, RunOptions& o, RunReportOptions& reports, RunRecordOptions& rec,
                 bool& autoplay) {
  auto* run = app.add_subcommand("run", "run a scene headless with a fixed frame time");
  // Not marked as required for the parser, since a replay or the autopilot can do without it.
  run->add_option("--scene", o.scene,
                  "scene file (required unless --replay, or --autoplay for the game's own)")
      ->check(CLI::ExistingFile);
  run->add_option("--record", rec.record, "record this run's input and state hashes here");
  run->add_option("--replay", rec.replay, "replay a recording, checking every frame's state")
      ->check(CLI::ExistingFile);
  run->add_option("--hashes", rec.hashes, "write the state hash after every frame, one a line");
  // Unlike play, run accepts 0 frames here.
  run->add_option("--frames", o.frames, "frames to run (default: up to the script's last event)")
      ->check(cli::WholeNumber(0));
  run->add_option("--dt", o.dt, "seconds per frame (default 1/60)")->check(cli::Seconds(1e-6, 1.0));
  run->add_option("--seed", o.seed, "random seed (default 0)")->check(cli::Seed());
  run->add_option("--data-dir", o.dataDir,
                  "folder of settings.sqlite (default $XDG_DATA_HOME/marchline)")
      ->check(cli::Folder());
  run->add_option("--script", o.script, "JSON script of input, click and dump events")
      ->check(CLI::ExistingFile);
  run->add_option("--dump", o.dump, "write the state here at the end (JSON)");
  run->add_flag("--autoplay", autoplay,
                "let the autopilot play (default: until the chain is finished, at most 30 min)");
  run->add_option("--zones", o.autoplayZones, "with --autoplay: stop after this many zones won")
      ->check(cli::WholeNumber(1));
  run->add_option("--ads", o.ads, "simulated ad fill (default: fill)")
      ->check(CLI::IsMember({"fill", "none", "interstitial-only", "rewarded-only"}));
  run->add_option("--commit-log", reports.commitLog,
                  "after each frame write \"committed frame N level L\" here (kill tests)");
  run->add_option("--stats", reports.stats, "write live objects, routines and memory here");
  // With no upper bound given, the check accepts a finite number from 0.001 up.
  run->add_option("--stats-every", reports.statsEvery, "game seconds between stats lines")
      ->check(cli::Seconds(0.001));
  run->add_option("--frame-times", reports.frameTimes,
                  "write each frame's cost in microseconds here, one a line");
  return run;
}

/// An exception that escapes the game where it cannot be caught (an Awake run while a load
/// scope closes) still ends the run with "the game failed", not an abort.
[[noreturn]] void GameFailed() {
  // This text stays when the thrown object is not a std::exception, or when terminate was called
  // with no exception in flight.
  std::string what = "unknown failure";
  try {
    // Rethrowing is how a terminate handler gets at the exception's type and message; a null
    // pointer must not be rethrown, hence the test.
    if (auto e = std::current_exception()) std::rethrow_exception(e);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::cerr << "marchline: the game failed: " << what << "\n";
  // A terminate handler may not return. _Exit ends the process without running static destructors
  // or exit handlers, which could touch a game stopped halfway.
  std::_Exit(kExitGameFailed);
}

/// The game's own first scene into `scene` when it was not given; false (having said where it
/// looked) when there is no game data.
bool DefaultScene(std::string& scene) {
  if (!scene.empty()) return true;
  scene = GameData().GameScene();
  if (!scene.empty()) return true;
  std::cerr << GameData().Refusal() << "\n";
  return false;
}

}  // namespace

// The option variables are declared before the parse and live until the command has returned, as
// both the parser and the command lambda refer to them.
int RunCli(int argc, char** argv, ProcessServices services) {
  CLI::App app{"Marchline: a 3D action-strategy game, in a window or headless"};
  app.set_version_flag("--version", std::string("marchline ") + MARCHLINE_VERSION);
  // No subcommand is allowed, for the bare program; more than one is refused.
  app.require_subcommand(0, 1);
  PlayOptions playOptions;
  AddPlay(app, playOptions);
  RunOptions runOptions;
  RunReportOptions reports;
  RunRecordOptions recordOptions;
  bool autoplay = false;
  CLI::App* run = AddRun(app, runOptions, reports, recordOptions, autoplay);
  int threads = 0;  // 0: the machine's cores
  // get_subcommand throws for a name it does not know, so AddPlay has to come first.
  AddThreads(*app.get_subcommand("play"), threads);
  AddThreads(*run, threads);
  auto* validate = app.add_subcommand("validate", "check a scene or prefab file");
  std::string file;
  validate->add_option("file", file, "scene or prefab file")->required();
  // A refusal is one line: what was wrong, and where to look.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "marchline: " + std::string(e.what()) + " (see --help)\n";
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version by throwing too. exit() prints the text or the refusal
    // and gives 0 for those two; its various error codes all become kExitBadInput.
    return app.exit(e) == 0 ? kExitOk : kExitBadInput;
  }
  // Puts the caller's handler back on each return below, so a test calling RunCli in its own
  // process keeps its own.
  struct TerminateAsFailure {
    std::terminate_handler previous = std::set_terminate(GameFailed);
    ~TerminateAsFailure() { std::set_terminate(previous); }
  } failure;
  engine::Workers::SetThreads(threads > 0 ? threads : engine::Workers::MachineThreads());
  // Names a file does not hold come from the game's data; with none, from nowhere.
  engine::SceneLoader::SetGameAssetRoot(
      GameData().found.empty() ? ThisProgramsPlaces().besideProgram : GameData().found);
  // Kept as a lambda so that the runs with and without a session log share one body.
  auto command = [&]() -> int {
    // A subcommand converts to true when it was given on the command line.
    if (*validate) return ValidateFile(file);
    if (*run) {
      runOptions.autoplay = autoplay;
      // A replay skips this step, so its scene may still be empty when it reaches
      // RunWithRecording.
      if (autoplay && recordOptions.replay.empty() && !DefaultScene(runOptions.scene))
        return kExitBadInput;
      std::string error;
      // Report options that cannot be set up end the run as bad input before a frame is played.
      if (!AttachRunReports(runOptions, reports, error)) {
        std::cerr << "marchline run: " << error << "\n";
        return kExitBadInput;
      }
      return RunWithRecording(runOptions, recordOptions);
    }
    // Bare `marchline` plays headless with the autopilot when there is no display.
    playOptions.headlessFallback = app.get_subcommands().empty();
    // Reached by both play and the bare program, which uses the defaults in playOptions.
    if (!DefaultScene(playOptions.scene)) return kExitBadInput;
    return RunWindowFrontEnd(playOptions);
  };
  if (!services.sessionLog || *validate) return command();
  SessionLog log(StateFolder(), std::vector<std::string>(argv, argv + argc));
  log.Note("game data: " + (GameData().found.empty() ? "none found" : GameData().found));
  // With no log file the folder is passed empty, which leaves the report path empty: a crash then
  // prints its backtrace to standard error.
  CrashReport::Install(log.file().empty() ? "" : StateFolder(), log.stamp(), log.file(),
                       log.descriptor());
  CrashReport::CrashIfTestAsks();
  int code = command();
  // Clears the descriptor while the log still exists, so a crash after this point adds no line to
  // it.
  CrashReport::ForgetLog();
  log.End(code);
  return code;
}

}  // namespace marchline
