// The game's first seconds under Mesa's no-op driver (GALLIUM_NOOP=1: every GL call is taken,
// nothing is drawn), from a fresh data folder whose first-run interface shrinks between
// frames. The driver crashes on a partial write into a vertex store drawn from before; the
// interface's draw lists get fresh stores instead.
// The window bench runs under this driver, so it must play through.
#include <gtest/gtest.h>

#include <cstdlib>

#include "window/WindowProcess.h"

namespace window_test {
namespace {

/// Sets an environment variable for the children started while it lives.
struct ScopedEnv {
  ScopedEnv(const char* variable, const char* value) : name(variable) {
    setenv(variable, value, 1);
  }
  ~ScopedEnv() { unsetenv(name); }
  const char* name;
};

TEST(NoopDriver, TheGamePlaysItsFirstSecondsWithTheInterfaceDrawn) {
  if (MarchlineExe().empty()) GTEST_SKIP() << "this build has no marchline executable";
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ScopedEnv noop("GALLIUM_NOOP", "1");
  ChildResult r = RunInXvfb({"play", "--scene", kGame, "--autoplay", "--frames", "240",
                             "--data-dir", TempDir("noop-data")});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stdoutText.find("autopilot: 0 zones won in 4.0 s"), std::string::npos)
      << r.stdoutText;
}

}  // namespace
}  // namespace window_test
