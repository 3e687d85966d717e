// The program's log file and crash reports, from the real executable as a child: one log a
// session in $XDG_STATE_HOME/marchline holding what standard error showed, the newest five
// kept; a fault leaves a report with a backtrace there and the process dies of the same signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "install/Program.h"
#include "storage/TempDir.h"

using namespace install_test;
namespace fs = std::filesystem;

namespace {
const std::string kFixtures = std::string(MARCHLINE_TEST_DATA) + "/install/fixtures/";

class SessionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BuiltProgram().empty()) GTEST_SKIP() << "the program is not started in this build";
    ASSERT_FALSE(temp_.path().empty());
  }
  std::string State() const { return temp_.path() + "/state"; }
  std::string Folder() const { return State() + "/marchline"; }
  /// `marchline args...` from /, settings in the temp folder, the state folder `state`.
  ProgramResult Marchline(std::vector<std::string> args, const std::string& state,
                          std::map<std::string, std::optional<std::string>> env = {}) {
    args.insert(args.begin(), BuiltProgram());
    args.insert(args.end(), {"--data-dir", temp_.path() + "/data"});
    env["XDG_STATE_HOME"] = state;
    return RunProgram({args, "/", env});
  }
  /// Names in the state folder that start with `prefix`, sorted.
  std::vector<std::string> Files(const std::string& prefix) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec))
      if (e.path().filename().string().starts_with(prefix))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir temp_;
};
}  // namespace

TEST_F(SessionFiles, LogHoldsWhatStandardErrorShowedAndHowTheSessionEnded) {
  ProgramResult warned = Marchline(
      {"run", "--scene", kFixtures + "quiet.json", "--script", kFixtures + "click-nowhere.json"},
      State());
  ASSERT_EQ(warned.exitCode, 0) << warned.err;
  ProgramResult refused = Marchline({"run", "--scene", kFixtures + "unknown-type.json"}, State());
  ASSERT_EQ(refused.exitCode, 2) << refused.err;
  // Standard error is as it was without a log.
  EXPECT_NE(warned.err.find("click on /Nowhere: no such object"), std::string::npos);
  EXPECT_NE(refused.err.find("unknown component type \"NoSuchComponent\""), std::string::npos);

  std::vector<std::string> logs = Files("marchline-");
  ASSERT_EQ(logs.size(), 2u);
  const std::string first = ReadFile(Folder() + "/" + logs[0]);
  const std::string second = ReadFile(Folder() + "/" + logs[1]);
  EXPECT_NE(first.find("session " + logs[0].substr(10, logs[0].size() - 14) + ": "),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("[warn] click on /Nowhere: no such object\n"), std::string::npos) << first;
  EXPECT_NE(first.find("[info] session ended: exit code 0\n"), std::string::npos) << first;
  EXPECT_NE(second.find("[stderr] marchline run: "), std::string::npos) << second;
  EXPECT_NE(second.find("unknown component type \"NoSuchComponent\""), std::string::npos);
  EXPECT_NE(second.find("[info] session ended: exit code 2\n"), std::string::npos) << second;
  // Asking for help or the version is no session.
  EXPECT_EQ(Marchline({"--version"}, State()).exitCode, 0);
  EXPECT_EQ(Files("marchline-").size(), 2u);
}

TEST_F(SessionFiles, SixSessionsLeaveTheNewestFiveLogs) {
  std::vector<std::string> seen;
  for (int session = 0; session < 6; ++session) {
    ProgramResult r = Marchline({"run", "--scene", kFixtures + "quiet.json"}, State());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& name : Files("marchline-"))
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
  }
  ASSERT_EQ(seen.size(), 6u);
  std::vector<std::string> newest(seen.begin() + 1, seen.end());
  EXPECT_EQ(Files("marchline-"), newest);
}

TEST_F(SessionFiles, UnwritableStateFolderLeavesStandardErrorOnly) {
  // A file where the folder should be: no permission bits to lean on (tests may run as root).
  std::ofstream(temp_.path() + "/taken") << "not a folder";
  ProgramResult r = Marchline(
      {"run", "--scene", kFixtures + "quiet.json", "--script", kFixtures + "click-nowhere.json"},
      temp_.path() + "/taken");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("marchline: cannot write a log in " + temp_.path() + "/taken/marchline ("),
            0u)
      << r.err;
  EXPECT_NE(r.err.find("; logging to standard error only\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("click on /Nowhere: no such object"), std::string::npos) << r.err;
}

TEST_F(SessionFiles, FaultWritesABacktraceReportAndDiesOfTheSameSignal) {
  const std::pair<const char*, int> faults[] = {
      {"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT}, {"SIGFPE", SIGFPE},
      {"SIGBUS", SIGBUS},   {"SIGILL", SIGILL},
  };
  for (const auto& [name, number] : faults) {
    ProgramResult r = Marchline({"run", "--scene", kFixtures + "quiet.json"}, State(),
                                {{"MARCHLINE_CRASH_FOR_TEST", name}});
    EXPECT_EQ(r.signal, number) << name << ": exit " << r.exitCode << "\n" << r.err;
    const std::string said = "report written to " + Folder() + "/crash-";
    size_t at = r.err.find(said);
    ASSERT_NE(at, std::string::npos) << name << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("marchline: crashed (") + name), std::string::npos) << r.err;
    const std::string path = r.err.substr(at + 18, r.err.find('\n', at) - at - 18);
    const std::string report = ReadFile(path);
    EXPECT_EQ(report.find(std::string("marchline " MARCHLINE_VERSION " crashed: ") + name), 0u)
        << report;
    // Frames of the program itself, by name: the symbols the report relies on are there.
    EXPECT_NE(report.find("RunCli"), std::string::npos) << report;
    // The session's log names the report, and the report the log.
    std::vector<std::string> logs = Files("marchline-");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(ReadFile(Folder() + "/" + logs.back()).find("report in " + path), std::string::npos);
    EXPECT_NE(report.find("session log: " + Folder() + "/" + logs.back()), std::string::npos);
  }
  EXPECT_EQ(Files("crash-").size(), 5u);
}
