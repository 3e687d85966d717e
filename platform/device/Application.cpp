/*
 * Keeps the device settings in one process-wide State and turns a URL request into a record, a log
 * line and, when not headless, a detached xdg-open process. OpenURL checks the URL first, records
 * it next and only then looks at the headless flag, so headless runs still fill the list of opened
 * URLs. Reset replaces the whole State at once.
 */
#include "platform/device/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {
namespace {
struct State {
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool headless = true;
  std::shared_ptr<LocalClock> clock = std::make_shared<LocalClock>();
  std::vector<std::string> urls;
};

State& App() {
  static State state;
  return state;
}

bool SafeUrl(const std::string& url) {
  if (url.empty() || url[0] == '-') return false;
  // Reading bytes as unsigned keeps UTF-8 bytes such as 0xC3 from turning negative and failing the
  // c < 0x20 test.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

/// Runs `xdg-open url` detached: the middle child exits at once, so no zombie is left and
/// the game never waits for the browser.
void Launch(const std::string& url) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = fork();
  if (pid < 0) {
    Log::Error("OpenURL: cannot start xdg-open");
    return;
  }
  if (pid == 0) {
    if (fork() == 0) {
      execvp(argv[0], const_cast<char* const*>(argv));
      // Reached only if execvp fails; _exit skips the exit handlers and buffered output that fork
      // copied from the game.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}
}  // namespace

NetworkReachability Application::internetReachability() { return App().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { App().reachability = r; }

void Application::OpenURL(const std::string& url) {
  if (!SafeUrl(url)) {
    Log::Warn("OpenURL: refused \"{}\" (empty, starts with '-' or has control characters)", url);
    return;
  }
  App().urls.push_back(url);
  if (App().headless) {
    Log::Info("OpenURL: {} (headless: not opened)", url);
    return;
  }
  Log::Info("OpenURL: {}", url);
  Launch(url);
}

const std::vector<std::string>& Application::openedUrls() { return App().urls; }
bool Application::isHeadless() { return App().headless; }
void Application::SetHeadless(bool headless) { App().headless = headless; }

// The reference lasts only while something owns that clock; SetClock and Reset drop the share held
// here.
LocalClock& Application::clock() { return *App().clock; }
void Application::SetClock(std::shared_ptr<LocalClock> clock) {
  App().clock = clock ? std::move(clock) : std::make_shared<LocalClock>();
}

void Application::Reset() { App() = State(); }

}  // namespace engine
