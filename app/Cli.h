#pragma once
// The command line: subcommands play, run and validate, --help and --version.
// Exit codes: 0 ok, 1 the game failed, 2 bad arguments or a file that does not load.

namespace marchline {

enum ExitCode { kExitOk = 0, kExitGameFailed = 1, kExitBadInput = 2 };

int RunCli(int argc, char** argv);

}  // namespace marchline
