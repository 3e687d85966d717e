// Every input kept in fuzz/regressions/ (what the scene loader fuzzer found, and hand-made
// hostile files) goes through the fuzzer's own steps: a clean refusal or a clean load, never
// a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/SceneLoaderHarness.h"
#include "platform/core/Log.h"
#include "support/Probes.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputLoadsOrIsRefusedCleanly) {
  probe::RegisterProbes();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const fs::path folder = fs::path(MARCHLINE_SOURCE_DIR) / "fuzz" / "regressions";
  int inputs = 0, loaded = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    loaded += fuzzing::LoadOne(bytes.str());
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no inputs in " << folder;
  std::cout << inputs << " inputs: " << loaded << " loaded, " << inputs - loaded << " refused\n";
}

}  // namespace
