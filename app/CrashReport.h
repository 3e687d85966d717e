#pragma once
// Crash reports: on SIGSEGV, SIGABRT, SIGFPE, SIGBUS or SIGILL the program writes a report
// with a backtrace into the state folder (crash-<session stamp>.txt beside the session's log,
// the newest kKept kept), says where on standard error, notes it in the log, then dies of the
// same signal. The handler formats nothing: it opens, writes and calls backtrace_symbols_fd
// (all safe in a signal handler); everything else is prepared when the handlers are installed.
//
// MARCHLINE_CRASH_FOR_TEST=SIGSEGV|SIGABRT|SIGFPE|SIGBUS|SIGILL makes the program fail with
// that fault as soon as its session starts: for the tests of this report only (a name no
// player sets by chance; documented in the manual).
#include <string>

namespace marchline {

class CrashReport {
 public:
  static constexpr int kKept = 5;

  /// Installs the handlers (once a process; later calls change the paths). `folder` empty:
  /// the backtrace goes to standard error only. The report names `logFile`; `logDescriptor`
  /// (-1: none) gets one line.
  static void Install(const std::string& folder, const std::string& stamp,
                      const std::string& logFile, int logDescriptor);
  /// Stops writing into the session log (its file is about to close).
  static void ForgetLog();

  /// The fault MARCHLINE_CRASH_FOR_TEST names, made real (a null write, a division by zero,
  /// abort); nothing when it is unset. Does not return when it is set to a known signal.
  static void CrashIfTestAsks();
};

}  // namespace marchline
