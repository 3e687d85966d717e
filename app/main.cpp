// marchline: the game's one executable (window, headless runner, validator).
#include "app/Cli.h"

int main(int argc, char** argv) { return marchline::RunCli(argc, argv, {.sessionLog = true}); }
