#pragma once
// Starts a program as a player's shell would: its own working folder and environment, its
// standard output and error captured, no core file when it crashes.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace install_test {

struct ProgramRun {
  std::vector<std::string> argv;  // argv[0] looked up on PATH when it has no slash
  std::string folder = "/";       // working folder
  /// Variables set (a value) or removed (nullopt) for the program.
  std::map<std::string, std::optional<std::string>> env;
};

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit by itself
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out, err;
};

ProgramResult RunProgram(const ProgramRun& run);
/// `argv` from "/", in this process's environment.
ProgramResult RunProgram(std::vector<std::string> argv);

/// The built `marchline`, or empty where tests must not start it (the sanitizer build).
std::string BuiltProgram();

/// Whether `name` is an executable on PATH.
bool OnPath(const std::string& name);

/// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace install_test
