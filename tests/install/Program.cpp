/*
 * Runs a child process to its end and returns its exit code or signal with everything it wrote.
 * The child's output goes to two files that the parent reads after waitpid, so a child that writes
 * a lot cannot block on a full pipe. The call waits as long as the child runs, with no time limit.
 */
#include "install/Program.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace install_test {

ProgramResult RunProgram(std::vector<std::string> argv) {
  ProgramRun run;
  run.argv = std::move(argv);
  return RunProgram(run);
}

ProgramResult RunProgram(const ProgramRun& run) {
  char templ[] = "/tmp/marchline-run-XXXXXX";
  // mkdtemp writes the real name into `templ`.
  const std::string dir = mkdtemp(templ) ? templ : "/tmp";
  const std::string outFile = dir + "/out", errFile = dir + "/err";
  pid_t pid = fork();
  if (pid == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    for (const auto& [name, value] : run.env)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr))
      _exit(126);
    if (chdir(run.folder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : run.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is what shells return for a command not found. _exit
    // leaves out the exit handlers and buffers copied from the test process.
    _exit(127);
  }
  ProgramResult result;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  std::error_code ec;
  // The fallback folder /tmp is shared with other programs and must not be deleted.
  if (dir != "/tmp") std::filesystem::remove_all(dir, ec);
  return result;
}

std::string BuiltProgram() {
#ifdef MARCHLINE_EXE
  return MARCHLINE_EXE;
#else
  return {};
#endif
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace install_test
