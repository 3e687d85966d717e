#include "app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/SessionLog.h"

namespace marchline {

namespace {

#ifdef MARCHLINE_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Fault {
  int signal;
  const char* name;
  const char* what;
};
constexpr Fault kFaults[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"}, {SIGABRT, "SIGABRT", "abort"},
    {SIGFPE, "SIGFPE", "arithmetic fault"},     {SIGBUS, "SIGBUS", "bus error"},
    {SIGILL, "SIGILL", "illegal instruction"},
};

/// What the handler reads: fixed buffers filled before any crash.
struct Prepared {
  char report[4096] = {};   // the report's path; empty: standard error only
  char logFile[4096] = {};  // the session's log, named in the report
  int log = -1;
};
Prepared g_prepared;
volatile sig_atomic_t g_crashing = 0;
// Room to report a stack overflow, which leaves no stack of its own.
alignas(16) char g_altStack[64 * 1024];

void Put(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void WriteBacktrace(int fd) {
  void* frames[128];
  int n = backtrace(frames, 128);
  backtrace_symbols_fd(frames, n, fd);
}

void OnFault(int sig) {
  if (g_crashing) {
    // A fault while reporting one: no second report.
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  g_crashing = 1;
  const Fault* fault = &kFaults[0];
  for (const Fault& f : kFaults)
    if (f.signal == sig) fault = &f;
  int fd = g_prepared.report[0]
               ? ::open(g_prepared.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
               : -1;
  Put(2, "marchline: crashed (");
  Put(2, fault->name);
  Put(2, ", ");
  Put(2, fault->what);
  if (fd >= 0) {
    Put(fd, "marchline " MARCHLINE_VERSION " crashed: ");
    Put(fd, fault->name);
    Put(fd, " (");
    Put(fd, fault->what);
    Put(fd, ")\n");
    if (g_prepared.logFile[0]) {
      Put(fd, "session log: ");
      Put(fd, g_prepared.logFile);
      Put(fd, "\n");
    }
    Put(fd, "backtrace (the newest call first; program offsets name their code with addr2line):\n");
    WriteBacktrace(fd);
    ::close(fd);
    Put(2, "); report written to ");
    Put(2, g_prepared.report);
    Put(2, "\n");
    if (g_prepared.log >= 0) {
      Put(g_prepared.log, "crashed: ");
      Put(g_prepared.log, fault->name);
      Put(g_prepared.log, "; report in ");
      Put(g_prepared.log, g_prepared.report);
      Put(g_prepared.log, "\n");
    }
  } else {
    Put(2, "); backtrace:\n");
    WriteBacktrace(2);
  }
  // SA_RESETHAND made the action the default again: the signal raised here (or the fault,
  // retried on return) ends the process as it would have without the report.
  raise(sig);
}
}  // namespace

namespace {
template <size_t N>
void Keep(char (&to)[N], std::string text) {
  if (text.size() >= N) text.clear();
  std::memcpy(to, text.c_str(), text.size() + 1);
}
}  // namespace

void CrashReport::Install(const std::string& folder, const std::string& stamp,
                          const std::string& logFile, int logDescriptor) {
  Keep(
      g_prepared.report,
      folder.empty() ? "" : (std::filesystem::path(folder) / ("crash-" + stamp + ".txt")).string());
  Keep(g_prepared.logFile, logFile);
  g_prepared.log = logDescriptor;
  if (!folder.empty()) KeepNewest(folder, "crash-", ".txt", kKept);

  static bool installed = false;
  if (installed) return;
  installed = true;
  // Under the sanitizers their own reports of a fault say more: they keep their handlers.
  if (kSanitized) return;
  // backtrace() loads libgcc on its first call, which a signal handler must not be the one
  // to do.
  void* warm[2];
  backtrace(warm, 2);
  stack_t stack{};
  stack.ss_sp = g_altStack;
  stack.ss_size = sizeof g_altStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFault;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const Fault& f : kFaults) sigaction(f.signal, &action, nullptr);
}

void CrashReport::ForgetLog() { g_prepared.log = -1; }

void CrashReport::CrashIfTestAsks() {
  const char* asked = std::getenv("MARCHLINE_CRASH_FOR_TEST");
  if (!asked) return;
  const std::string name = asked;
  if (name == "SIGSEGV") {
    // Volatile both ways, or the compiler drops a store it can prove faults.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  } else if (name == "SIGABRT") {
    std::abort();
  } else if (name == "SIGFPE") {
    volatile int one = 1, zero = 0;
    volatile int quotient = one / zero;
    (void)quotient;
  } else if (name == "SIGBUS") {
    raise(SIGBUS);
  } else if (name == "SIGILL") {
    raise(SIGILL);
  }
}

}  // namespace marchline
