// Where the session's log goes and how old logs are pruned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/SessionLog.h"
#include "storage/TempDir.h"

using namespace marchline;
namespace fs = std::filesystem;

namespace {
/// Sets (or unsets) an environment variable for the scope.
class EnvVar {
 public:
  // An empty optional unsets the variable, which is not the same as setting it to an empty string.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) before_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // Restores the old value, or unsets the variable if it did not exist before.
  ~EnvVar() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> before_;
};
}  // namespace

TEST(SessionLog, StateFolderFollowsTheXdgRules) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string folder;
  };
  const Case cases[] = {
      {"/var/state", "/home/p", "/var/state/marchline"},
      {"relative/state", "/home/p", "/home/p/.local/state/marchline"},  // ignored as relative
      {std::nullopt, "/home/p", "/home/p/.local/state/marchline"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Both guards end with each pass of the loop, so every case starts from the real environment.
    EnvVar xdg("XDG_STATE_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(StateFolder(), c.folder) << c.xdg.value_or("(unset)");
  }
}

TEST(SessionLog, KeepNewestPrunesOnlyItsOwnKindOfFile) {
  TempDir dir;
  for (const char* name :
       {"marchline-2026-01-03.log", "marchline-2026-01-01.log", "marchline-2026-01-02.log",
        "marchline-2026-01-04.log", "crash-2026-01-01.txt", "notes.log", "marchline-.log"})
    std::ofstream(fs::path(dir.path()) / name) << "x";
  // Four files carry a date between prefix and suffix, and the newest two of them stay.
  // marchline-.log has nothing between the two parts, so it is neither removed nor counted towards
  // the 2.
  KeepNewest(dir.path(), "marchline-", ".log", 2);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"marchline-2026-01-03.log", "marchline-2026-01-04.log",
                                         "crash-2026-01-01.txt", "notes.log", "marchline-.log"}));
  KeepNewest(dir.path() + "/missing", "marchline-", ".log", 2);  // no folder: nothing to do
}

TEST(SessionLog, KeepNewestNeverPrunesTheSessionsOwnFileWhenTheClockWentBack) {
  TempDir dir;
  // The clock was set back: this session's file sorts before the last sessions' files.
  const std::string own = "marchline-2026-01-01.log";
  for (const char* name : {"marchline-2026-03-01.log", "marchline-2026-03-02.log",
                           "marchline-2026-03-03.log", "marchline-2026-01-01.log"})
    std::ofstream(fs::path(dir.path()) / name) << "x";
  // The session's own file takes one of the two places, so only 2026-03-03 stays beside it. By
  // name order alone, 03-02 and 03-03 would have stayed and the own file would have gone.
  KeepNewest(dir.path(), "marchline-", ".log", 2, own);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{own, "marchline-2026-03-03.log"}));
}
