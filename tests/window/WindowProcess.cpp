/*
 * Starts a program as a child process and gathers its exit code and output through files in a temp
 * folder. RunInXvfb wraps the game's command line in xvfb-run and hands it to RunChild, which
 * forks, redirects, waits and reads the files back. RunChild reuses one folder per test process,
 * so calls within a process must not overlap.
 */
#include "window/WindowProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace window_test {

std::string MarchlineExe() {
#ifdef MARCHLINE_EXE
  return MARCHLINE_EXE;
#else
  return {};
#endif
}

bool HaveXvfb() {
  // An unset PATH is treated as empty, since a stream cannot be built from null. Empty entries are
  // skipped; they would otherwise test "/xvfb-run" at the root.
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/xvfb-run").c_str(), X_OK) == 0) return true;
  return false;
}

// The process id keeps parallel test processes apart. Within one process, asking for the same name
// again wipes the earlier folder.
std::string TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("marchline-window-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& unset) {
  std::string dir = TempDir("child");
  std::string errFile = dir + "/stderr.txt", outFile = dir + "/stdout.txt";
  pid_t pid = fork();
  if (pid == 0) {
    // Runs in the child, so the test's own environment keeps these variables.
    for (const auto& name : unset) unsetenv(name.c_str());
    FILE* err = std::freopen(errFile.c_str(), "w", stderr);
    FILE* out = std::freopen(outFile.c_str(), "w", stdout);
    (void)err;
    (void)out;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the argument list by this null.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the shell's code for a command not found. _exit skips
    // the exit handlers and buffered output inherited from the test process.
    _exit(127);
  }
  ChildResult result;
  int status = 0;
  // A failed fork or a child killed by a signal leaves exitCode at -1. The files are read after
  // this wait, when the child has finished writing.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  std::ifstream in(errFile);
  result.stderrText.assign(std::istreambuf_iterator<char>(in), {});
  std::ifstream outIn(outFile);
  result.stdoutText.assign(std::istreambuf_iterator<char>(outIn), {});
  return result;
}

ChildResult RunInXvfb(const std::vector<std::string>& args, const std::string& screen) {
  // With the default screen this passes "-screen 0 1280x1024x24", the last number being the colour
  // depth.
  std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 " + screen + "x24",
                                   MarchlineExe()};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildResult r;
  // Parallel test processes can race for a display number; xvfb-run then fails at once.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Either variable could steer SDL away from the X display that xvfb-run provides.
    r = RunChild(argv, {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});
    if (r.stderrText.find("Xvfb failed to start") == std::string::npos) break;
    // The pause grows by 0.2 seconds per attempt, so that racing processes drift apart.
    usleep(200000 * (attempt + 1));
  }
  return r;
}

}  // namespace window_test
