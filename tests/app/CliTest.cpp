// The command line: options, subcommands, exit codes, refusals, one game per data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProbes.h"
#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"

using namespace marchline;

namespace {
const std::string kFixtures = std::string(MARCHLINE_TEST_DATA) + "/app/fixtures/";

// Runs one command line inside the test process and returns its exit code. The arguments come by
// value because argv needs writable characters and the program name has to be put in front.
int Cli(std::vector<std::string> args) {
  args.insert(args.begin(), "marchline");
  std::vector<char*> argv;
  // These pointers aim into the strings of args, so args must not grow or change from here until
  // RunCli returns.
  for (auto& a : args) argv.push_back(a.data());
  int code = RunCli(static_cast<int>(argv.size()), argv.data());
  // Preferences are shared by the whole process; without this reset one command's settings could
  // show up in the next.
  engine::PlayerPrefs::Reset();
  return code;
}

struct CliCase {
  std::vector<std::string> args;
  int exit;
};
}  // namespace

// The cases run in order in one process and share one data folder, so each run has to give the
// folder up before the next one starts.
TEST(Cli, ExitCodes) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  TempDir dir;
  const std::string scene = kFixtures + "clicks.json";
  const std::string data = dir.path();
  // The refusals of --dump and --frame-times depend on /nonexistent not existing on the machine.
  // The fails.json row gets its code back as a return value, unlike the waking failure in the
  // death test below.
  const CliCase cases[] = {
      {{"--version"}, kExitOk},
      {{"--help"}, kExitOk},
      {{"run", "--help"}, kExitOk},
      {{"run", "--scene", scene, "--frames", "3", "--data-dir", data}, kExitOk},
      {{"run", "--scene", scene, "--frames", "2", "--dt", "0.02", "--seed", "5", "--data-dir", data,
        "--dump", data + "/out.json"},
       kExitOk},
      {{"validate", kFixtures + "linked.json"}, kExitOk},
      {{"validate", kFixtures + "empty-ref.json"}, kExitBadInput},
      {{"validate", kFixtures + "bad-field.json"}, kExitBadInput},
      {{"validate", kFixtures + "missing.json"}, kExitBadInput},
      {{"validate"}, kExitBadInput},
      {{"run"}, kExitBadInput},
      {{"run", "--scene", kFixtures + "missing.json"}, kExitBadInput},
      {{"run", "--scene", scene, "--frames", "-1", "--data-dir", data}, kExitBadInput},
      {{"run", "--scene", scene, "--dt", "0", "--data-dir", data}, kExitBadInput},
      {{"run", "--scene", scene, "--frames", "30", "--data-dir", data, "--autoplay"}, kExitOk},
      {{"run", "--scene", scene, "--data-dir", data, "--autoplay", "--zones", "0"}, kExitBadInput},
      {{"run", "--scene", scene, "--frames", "2", "--data-dir", data, "--ads", "none"}, kExitOk},
      {{"run", "--scene", scene, "--data-dir", data, "--ads", "plenty"}, kExitBadInput},
      {{"run", "--scene", kFixtures + "fails.json", "--frames", "3", "--data-dir", data},
       kExitGameFailed},
      {{"run", "--scene", scene, "--frames", "1", "--data-dir", data, "--dump",
        "/nonexistent/out.json"},
       kExitBadInput},
      {{"run", "--scene", scene, "--frames", "1", "--data-dir", data, "--frame-times",
        "/nonexistent/times.txt"},
       kExitBadInput},
      {{"play"}, kExitBadInput},
      {{"dance"}, kExitBadInput},
  };
  for (const CliCase& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(Cli(c.args), c.exit) << line;
  }
}

// EXPECT_EXIT runs the command in a child process, because here the program ends itself instead of
// returning a code. If Cli returned normally the test would fail, and the quoted text must appear
// on the child's stderr.
TEST(CliDeathTest, AFailureWhileWakingTheSceneExitsWithOne) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  TempDir dir;
  EXPECT_EXIT(Cli({"run", "--scene", kFixtures + "awake-fails.json", "--data-dir", dir.path()}),
              ::testing::ExitedWithCode(kExitGameFailed), "the game failed: no set-up");
}

// A refused argument is one short line naming the option, and exit 2: numbers that are not
// finite, an empty folder, a negative seed, numbers past any range.
TEST(Cli, RefusedArgumentsAreOneShortLine) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  TempDir dir;
  const std::string scene = kFixtures + "clicks.json";
  // Every row must end with the refused option followed by its value, since the last check in the
  // loop takes the option's name from the second last place. For {"play", "--seed", "-1"} that is
  // index 3 - 2 = 1, "--seed".
  const std::vector<std::vector<std::string>> refused = {
      {"run", "--scene", scene, "--dt", "nan"},
      {"run", "--scene", scene, "--dt", "inf"},
      {"run", "--scene", scene, "--dt", "-0.5"},
      {"run", "--scene", scene, "--data-dir", ""},
      {"play", "--data-dir", ""},
      {"run", "--scene", scene, "--seed", "-1"},
      {"play", "--seed", "-1"},
      {"run", "--scene", scene, "--seed", "99999999999999999999999"},
      {"run", "--scene", scene, "--frames", "1e400"},
      {"run", "--scene", scene, "--frames", "-1"},
      {"play", "--frames", "0"},
      {"run", "--scene", scene, "--zones", "0"},
      {"run", "--scene", scene, "--stats-every", "nan"},
  };
  for (const auto& args : refused) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Cli(args), kExitBadInput) << line;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Counting newlines checks two things at once: the message is ended by a newline, and no usage
    // text or second message follows it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << line << ": " << said;
    EXPECT_LT(said.size(), 120u) << line << ": " << said;
    EXPECT_NE(said.find(args[args.size() - 2]), std::string::npos) << said;
  }
}

// One game per data folder: while another process plays on it, `run` (and `play`) on the same
// folder exits 2 with one line naming the folder and that process; a replay, which opens no
// folder, runs.
TEST(Cli, ASecondGameOnTheSameDataFolderIsRefused) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  // The recording is made in a folder of its own, so dir stays untouched until the child process
  // locks it.
  TempDir dir, other;
  const std::string scene = kFixtures + "clicks.json";
  const std::string recording = other.path() + "/run.rec";
  ASSERT_EQ(Cli({"run", "--scene", scene, "--frames", "3", "--data-dir", other.path(), "--record",
                 recording}),
            kExitOk);
  // The pipe carries one byte from the child once its attempt to lock is over, so the test needs
  // no sleep to get the order right.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The lock holder has to be a real second process, since its process number must appear in the
  // refusal. The child makes no test assertions and leaves only by a signal or _exit, so it never
  // runs the parent's clean-up, such as the destructors of the temporary folders.
  pid_t first = fork();
  if (first == 0) {
    // Acquire returns an empty string on success and a refusal text otherwise; the child passes
    // this on as y or n.
    std::string refused = engine::FolderLock::Acquire(dir.path());
    [[maybe_unused]] ssize_t n = write(ready[1], refused.empty() ? "y" : "n", 1);
    pause();
    _exit(0);
  }
  char answer = 0;
  // Blocks until the child has answered, so the run below cannot get to the folder first.
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Cli({"run", "--scene", scene, "--frames", "3", "--data-dir", dir.path()}),
            kExitBadInput);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(dir.path()), std::string::npos) << said;
  EXPECT_NE(said.find("process " + std::to_string(first)), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(Cli({"run", "--replay", recording}), kExitOk);
  // SIGKILL gives the child no chance to release anything itself. waitpid then makes sure it has
  // ended before the last run tries the folder.
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  // The lock went with the process.
  EXPECT_EQ(Cli({"run", "--scene", scene, "--frames", "3", "--data-dir", dir.path()}), kExitOk);
}

// Each line reads as a number, the word wall and a number; the first line goes on with the word
// startup and a third number. Five frames must therefore give exactly five lines.
TEST(Cli, FrameTimesGiveEveryFrameItsCostAndTheFirstItsStartUp) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  TempDir dir;
  const std::string times = dir.path() + "/times.txt";
  ASSERT_EQ(Cli({"run", "--scene", kFixtures + "clicks.json", "--frames", "5", "--data-dir",
                 dir.path(), "--frame-times", times}),
            kExitOk);
  std::ifstream in(times);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    // Starting at -1 keeps a value that was never read from passing the checks for 0 or more.
    long long cpu = -1, wall = -1;
    std::string word;
    ASSERT_TRUE(words >> cpu >> word >> wall) << lines[i];
    EXPECT_EQ(word, "wall");
    EXPECT_GE(cpu, 0);
    EXPECT_GE(wall, 0);
    long long startup = -1;
    if (i == 0) {
      ASSERT_TRUE(words >> word >> startup) << lines[i];
      EXPECT_EQ(word, "startup");
      EXPECT_GT(startup, 0);
    } else {
      // Reading one more word has to fail here, which shows that the line ends after the wall
      // time.
      EXPECT_FALSE(words >> word) << "only the first line says more: " << lines[i];
    }
  }
}
