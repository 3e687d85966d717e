// The command line: options, subcommands and exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppProbes.h"
#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "storage/TempDir.h"

using namespace marchline;

namespace {
const std::string kFixtures = std::string(MARCHLINE_TEST_DATA) + "/app/fixtures/";

int Cli(std::vector<std::string> args) {
  args.insert(args.begin(), "marchline");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  int code = RunCli(static_cast<int>(argv.size()), argv.data());
  engine::PlayerPrefs::Reset();
  return code;
}

struct CliCase {
  std::vector<std::string> args;
  int exit;
};
}  // namespace

TEST(Cli, ExitCodes) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  TempDir dir;
  const std::string scene = kFixtures + "clicks.json";
  const std::string data = dir.path();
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
      {{"play"}, kExitBadInput},
      {{"dance"}, kExitBadInput},
  };
  for (const CliCase& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(Cli(c.args), c.exit) << line;
  }
}

TEST(CliDeathTest, AFailureWhileWakingTheSceneExitsWithOne) {
  RegisterAllComponents();
  app_probe::RegisterAppProbes();
  TempDir dir;
  EXPECT_EXIT(Cli({"run", "--scene", kFixtures + "awake-fails.json", "--data-dir", dir.path()}),
              ::testing::ExitedWithCode(kExitGameFailed), "the game failed: no set-up");
}
