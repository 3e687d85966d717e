// Record and replay: a run recorded with `marchline run --record` replays headless with the
// same state hash after every frame; recordings that are damaged, of another version or for
// another scene are refused (exit 2); a replay that drifts from its recording names the frame
// (exit 1). Each run is a child process, so class-wide values start fresh as in real use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/Recording.h"

namespace {
namespace fs = std::filesystem;
using marchline::Recording;

const std::string kHero = std::string(MARCHLINE_TEST_DATA) + "/hero/fixtures/";
const std::string kGame = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";

struct Child {
  int exit = -1;
  std::string output;  // stdout and stderr
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("replay-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path At(const std::string& name) const { return dir_ / name; }

  /// `marchline args...` in a child process, its settings' default home inside the test dir.
  Child Marchline(std::vector<std::string> args) const {
    const fs::path log = At("child.log");
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      FILE* out = std::freopen(log.c_str(), "w", stdout);
      dup2(fileno(out), 2);
      setenv("XDG_DATA_HOME", At("xdg").c_str(), 1);
      args.insert(args.begin(), "marchline");
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      int code = marchline::RunCli(static_cast<int>(argv.size()), argv.data());
      std::fflush(nullptr);
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(log)};
  }

  /// Records the hero zone won by its pointer script: `frames` frames, data dir `data`.
  void RecordHeroWin(const std::string& data, long long frames = 900) const {
    Child c =
        Marchline({"run", "--scene", kHero + "hero_zone.json", "--script",
                   kHero + "win_zone.script.json", "--frames", std::to_string(frames), "--data-dir",
                   At(data).string(), "--record", At("rec.jsonl").string(), "--hashes",
                   At("recorded.txt").string(), "--dump", At("recorded.json").string()});
    ASSERT_EQ(c.exit, 0) << c.output;
  }

  Child ReplayOf(const fs::path& recording, std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {"run", "--replay", recording.string(), "--hashes",
                                     At("replayed.txt").string()};
    args.insert(args.end(), more.begin(), more.end());
    return Marchline(args);
  }

  fs::path dir_;
};

TEST_F(Replay, AScriptedWinReplaysWithTheSameStateEveryFrame) {
  RecordHeroWin("data");
  Child c = ReplayOf(At("rec.jsonl"), {"--dump", At("replayed.json").string()});
  ASSERT_EQ(c.exit, 0) << c.output;
  std::vector<std::string> recorded = Lines(At("recorded.txt"));
  ASSERT_EQ(recorded.size(), 900u);
  EXPECT_EQ(Lines(At("replayed.txt")), recorded);
  EXPECT_EQ(Read(At("replayed.json")), Read(At("recorded.json"))) << "the final dumps match too";
  EXPECT_NE(Read(At("recorded.json")).find("\"levelCompleted\": true"), std::string::npos)
      << "the recorded run won the zone";
  EXPECT_GT(std::set<std::string>(recorded.begin(), recorded.end()).size(), 890u)
      << "the state moves every frame, and so does its hash";
  EXPECT_FALSE(fs::exists(At("xdg"))) << "a replay opens no data dir";
}

TEST_F(Replay, TheRecordedStartingSettingsAreReplayed) {
  // The first run wins zone 1 and stores it; the recorded second run starts from there.
  RecordHeroWin("data");
  RecordHeroWin("data", 300);
  std::string header = Lines(At("rec.jsonl")).front();
  EXPECT_NE(header.find("\"LevelsFinished\":1"), std::string::npos) << header;
  Child c = ReplayOf(At("rec.jsonl"));
  ASSERT_EQ(c.exit, 0) << c.output;
  EXPECT_EQ(Lines(At("replayed.txt")), Lines(At("recorded.txt")));
}

TEST_F(Replay, AnAutopilotRunReplaysWithoutTheAutopilot) {
  struct Case {
    std::string scene;
    const char* frames;
    bool presses;  // the autopilot pressed buttons by then
  };
  // The game's scene for a while, and a fixture of the autopilot's past its first presses.
  const Case cases[] = {
      {kGame, "2400", false},
      {std::string(MARCHLINE_TEST_DATA) + "/autopilot/fixtures/pilot_chain.json", "1200", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    if (!fs::exists(c.scene)) continue;
    fs::remove_all(At("data"));
    Child rec = Marchline({"run", "--scene", c.scene, "--autoplay", "--frames", c.frames,
                           "--data-dir", At("data").string(), "--record", At("rec.jsonl").string(),
                           "--hashes", At("recorded.txt").string()});
    ASSERT_EQ(rec.exit, 0) << rec.output;
    std::string text = Read(At("rec.jsonl"));
    EXPECT_NE(text.find("[\"m\","), std::string::npos) << "its joystick drags are kept";
    if (c.presses) {
      EXPECT_NE(text.find("[\"c\",\"/"), std::string::npos) << "and its presses";
    }
    Child replay = ReplayOf(At("rec.jsonl"));
    ASSERT_EQ(replay.exit, 0) << replay.output;
    EXPECT_EQ(Lines(At("replayed.txt")), Lines(At("recorded.txt")));
  }
}

TEST_F(Replay, AWindowSessionReplaysHeadless) {
  // The window build's executable beside this test, on a virtual screen.
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "marchline";
  if (!fs::exists(exe) || std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs the marchline executable and xvfb-run";
  const std::string command =
      "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY xvfb-run -a -s '-screen 0 1280x1024x24' " +
      exe.string() + " play --scene " + kHero + "hero_zone.json --script " + kHero +
      "win_zone.script.json --frames 500 --size 540x960 --data-dir " + At("data").string() +
      " --record " + At("rec.jsonl").string() + " --hashes " + At("recorded.txt").string() + " > " +
      At("window.log").string() + " 2>&1";
  int status = -1;
  // Parallel tests can race for a display number; xvfb-run then fails at once.
  for (int attempt = 0; attempt < 4; ++attempt) {
    status = std::system(command.c_str());
    if (Read(At("window.log")).find("Xvfb failed to start") == std::string::npos) break;
    usleep(200000 * (attempt + 1));
  }
  ASSERT_EQ(status, 0) << Read(At("window.log"));
  std::string header = Lines(At("rec.jsonl")).front();
  // With --frames every clock moves by the fixed frame time, from the same start as headless
  // runs (2026-03-01 12:00 UTC), not the machine's clock.
  EXPECT_NE(header.find("\"dt\":0.016666666666666666"), std::string::npos) << header;
  EXPECT_NE(header.find("\"start\":1772366400000000000"), std::string::npos) << header;
  // The game's screen, not the 540 x 960 window it was drawn in.
  EXPECT_NE(header.find("\"screen\":[1080,1920]"), std::string::npos) << header;
  Child c = ReplayOf(At("rec.jsonl"));
  ASSERT_EQ(c.exit, 0) << c.output;
  EXPECT_EQ(Lines(At("replayed.txt")), Lines(At("recorded.txt")));
  EXPECT_EQ(Lines(At("replayed.txt")).size(), 500u);
}

/// A recording read back, changed and written again with a correct checksum.
void Rewrite(const fs::path& from, const fs::path& to, void (*change)(Recording&)) {
  std::string error;
  auto r = Recording::Load(from.string(), error);
  ASSERT_TRUE(r) << error;
  change(*r);
  marchline::RecordingWriter w;
  ASSERT_TRUE(w.Open(to.string(), r->header, error)) << error;
  for (const auto& f : r->frames) w.Frame(f);
  ASSERT_TRUE(w.Finish(error)) << error;
}

TEST_F(Replay, ADivergingReplayNamesTheFirstFrameThatDiffersAndStops) {
  RecordHeroWin("data");
  struct Case {
    const char* what;
    void (*change)(Recording&);
    const char* frame;
    size_t hashesWritten;
  };
  const Case cases[] = {
      {"a stored hash changed", [](Recording& r) { r.frames[499].hash ^= 1; }, "frame 500:", 500},
      {"the pointer's press dropped",  // the hero stays: the state parts at the press
       [](Recording& r) { r.frames[9].events.clear(); }, "frame 10:", 10},
      {"the seed changed", [](Recording& r) { r.header.seed = 99; }, "frame 1:", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rewrite(At("rec.jsonl"), At("changed.jsonl"), c.change);
    Child replay = ReplayOf(At("changed.jsonl"));
    EXPECT_EQ(replay.exit, marchline::kExitGameFailed) << replay.output;
    EXPECT_NE(replay.output.find(std::string("diverged at ") + c.frame), std::string::npos)
        << replay.output;
    if (c.hashesWritten) {
      EXPECT_EQ(Lines(At("replayed.txt")).size(), c.hashesWritten);
    }
  }
}

TEST_F(Replay, RecordingsThatCannotBeReplayedAreRefused) {
  RecordHeroWin("data");
  const std::string good = Read(At("rec.jsonl"));
  const size_t frame5 = good.find("\n[", good.find("\n[", good.find("\n[") + 1) + 1);
  std::string otherScene = Read(kHero + "hero_zone.json");
  otherScene.insert(otherScene.find('{') + 1, "\"name\": \"moved\",\n");
  Write(At("other_scene.json"), otherScene);
  std::string flipped = good;
  flipped[good.find("\"", frame5 + 2) + 3] ^= 1;  // one hash digit of a frame
  std::string versioned = good;
  const size_t version = versioned.find("\"version\":\"") + 11;
  versioned.replace(version, versioned.find('"', version) - version, "0.0.9");

  struct Case {
    const char* what;
    std::string text;  // the recording replayed; empty: the good one
    std::vector<std::string> more;
    const char* message;
  };
  const Case cases[] = {
      {"one character changed", flipped, {}, "corrupt: the checksum does not match"},
      {"cut inside a line", good.substr(0, good.size() / 2), {}, "truncated"},
      {"no end line", good.substr(0, good.rfind("{\"")), {}, "truncated"},
      {"empty", " ", {}, "not a marchline recording"},
      {"a scene file", Read(kHero + "hero_zone.json"), {}, "not a marchline recording"},
      {"another version", versioned, {}, "recorded by marchline 0.0.9"},
      {"another scene", "", {"--scene", At("other_scene.json").string()}, "another scene"},
      {"with a script", "", {"--script", kHero + "win_zone.script.json"}, "no --script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path file = c.text.empty() ? At("rec.jsonl") : At("bad.jsonl");
    if (!c.text.empty()) Write(file, c.text);
    Child replay = ReplayOf(file, c.more);
    EXPECT_EQ(replay.exit, marchline::kExitBadInput) << replay.output;
    EXPECT_NE(replay.output.find(c.message), std::string::npos) << replay.output;
  }
}

}  // namespace
