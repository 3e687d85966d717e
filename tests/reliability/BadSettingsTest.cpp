// A damaged settings file never stops the game: truncated, bit-flipped, zero-filled, of
// another schema or with a damaged journal, the game (autoplay on its scene) starts and plays
// its frames; whatever the store finds wrong is logged and the damaged file kept aside, byte
// for byte, and the fresh settings then take the run's progress. Odd rows in a good file are
// not damage: the file stays. (tests/storage covers the store itself.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "reliability/Child.h"
#include "reliability/GameRun.h"
#include "storage/TempDir.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
constexpr long long kFrames = 300;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

/// Flips `n` random bits past the 100-byte header (seeded).
std::string FlipBits(std::string bytes, unsigned seed, int n) {
  std::mt19937 rng(seed);
  for (int i = 0; i < n; ++i) {
    size_t at = 100 + rng() % (bytes.size() - 100);
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
  }
  return bytes;
}

// Our own file's header marks it as ours ("MLST"); a file of another shape that carries the
// mark must still not be trusted.
constexpr const char* kOurMark = "PRAGMA application_id=1296847700;";

/// How a run of the game in a child process went.
struct Played {
  int exitCode = -1;
  int signal = 0;
  long long frames = 0;
  int movedAside = 0;  // log lines saying a settings file was moved aside
};

Played PlayInChild(const std::string& dataDir) {
  Child child([&](const ChildOut& out) {
    engine::Log::Capture log;
    marchline::RunOptions o = GameRun(dataDir, kFrames);
    long long frames = 0;
    o.afterFrame = [&](engine::World&, long long f) { frames = f; };
    int code = marchline::ScenarioRunner(o).Run();
    engine::PlayerPrefs::Reset();  // a clean exit: the journal is folded into the file
    out.Line(std::to_string(frames) + " " + std::to_string(log.Count("moved aside")));
    return code;
  });
  child.Finish();
  Played p;
  p.exitCode = child.exitCode();
  p.signal = child.signal();
  std::istringstream(child.output()) >> p.frames >> p.movedAside;
  return p;
}

/// The stored settings as the next start reads them.
std::map<std::string, engine::SettingsStore::Value> Stored(const std::string& dir) {
  engine::SettingsStore s;
  s.Open(dir + "/settings.sqlite");
  return s.values();
}

/// The copies of damaged settings files kept in `dir`.
std::vector<fs::path> Aside(const std::string& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("settings.sqlite.broken-") &&
        e.path().extension() != ".sqlite-wal" && e.path().extension() != ".sqlite-shm")
      out.push_back(e.path());
  return out;
}

constexpr const char* kOurTable =
    "CREATE TABLE settings ( key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT) "
    "WITHOUT ROWID;";

/// Replaces the file with one of ours (marked, with our table) holding these rows.
void OurFileWith(const fs::path& f, const std::string& rows) {
  fs::remove(f);
  Sql(f, (std::string(kOurMark) + kOurTable + "INSERT INTO settings VALUES" + rows + ";").c_str());
}

struct Damage {
  const char* name;
  /// Damages the settings file a run left (WAL checkpointed into it).
  std::function<void(const fs::path& file)> apply;
  /// False: the file is still good settings (or an empty one) and is kept as it is.
  bool movedAside = true;
};

const Damage kDamages[] = {
    {"truncated_to_half",
     [](const fs::path& f) {
       std::string b = Read(f);
       Write(f, b.substr(0, b.size() / 2));
     }},
    {"truncated_inside_the_header", [](const fs::path& f) { Write(f, Read(f).substr(0, 60)); }},
    // An empty file is an empty database to SQLite: nothing to keep.
    {"truncated_to_nothing", [](const fs::path& f) { Write(f, ""); }, false},
    {"zero_filled", [](const fs::path& f) { Write(f, std::string(Read(f).size(), '\0')); }},
    {"second_page_zeroed",
     [](const fs::path& f) {
       std::string b = Read(f);
       std::fill(b.begin() + 4096, b.begin() + std::min<size_t>(b.size(), 8192), '\0');
       Write(f, b);
     }},
    {"header_bit_flipped",
     [](const fs::path& f) {
       std::string b = Read(f);
       b[18] ^= 0x04;  // the file format version
       Write(f, b);
     }},
    {"another_schema_with_our_mark",
     [](const fs::path& f) {
       fs::remove(f);
       Sql(f, (std::string(kOurMark) + "CREATE TABLE settings(name TEXT, value BLOB);"
                                       "INSERT INTO settings VALUES('Level', x'00ff');")
                  .c_str());
     }},
    {"our_columns_without_their_constraints",
     [](const fs::path& f) {
       fs::remove(f);
       Sql(f, (std::string(kOurMark) + "CREATE TABLE settings(key, ivalue, svalue);"
                                       "INSERT INTO settings VALUES(NULL, 1, NULL);")
                  .c_str());
     }},
    // Odd rows of a good file are missing keys, one by one; the file is kept (tests/storage
    // shows the other keys surviving).
    {"a_key_that_is_not_text", [](const fs::path& f) { OurFileWith(f, "(x'00ff', 1, NULL)"); },
     false},
    {"a_value_of_another_type", [](const fs::path& f) { OurFileWith(f, "('Gems', 2.5, NULL)"); },
     false},
    {"an_int_past_the_int_range",
     [](const fs::path& f) { OurFileWith(f, "('Moneys', 99999999999, NULL)"); }, false},
    {"both_values_set", [](const fs::path& f) { OurFileWith(f, "('Level', 1, 'one')"); }, false},
    // A journal left by a killed run, then damaged: SQLite checks its frames and drops them.
    {"a_garbage_journal",
     [](const fs::path& f) { Write(f.string() + "-wal", FlipBits(std::string(9000, 'w'), 3, 99)); },
     false},
    {"a_newer_table_beside_ours",
     [](const fs::path& f) {
       Sql(f, "CREATE TABLE settings_v2(key TEXT PRIMARY KEY, value ANY);");
     },
     false},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class BadSettings : public ::testing::TestWithParam<Damage> {
 protected:
  fs::path file() const { return fs::path(dir.path()) / "settings.sqlite"; }
  TempDir dir;
};

TEST_P(BadSettings, TheGameStartsLogsItAndKeepsTheDamagedFileAside) {
  ASSERT_EQ(PlayInChild(dir.path()).exitCode, 0);  // leaves a file of its own, journal folded in
  const auto progress = Stored(dir.path());
  ASSERT_FALSE(progress.empty());
  ASSERT_GT(fs::file_size(file()), 4096u) << "a file of a few pages to damage";
  GetParam().apply(file());
  const std::string damaged = Read(file());
  Played p = PlayInChild(dir.path());
  ASSERT_EQ(p.signal, 0) << "the game crashed";
  ASSERT_EQ(p.exitCode, 0);
  EXPECT_EQ(p.frames, kFrames) << "the game played every frame";
  const auto aside = Aside(dir.path());
  if (!GetParam().movedAside) {
    EXPECT_EQ(p.movedAside, 0);
    EXPECT_TRUE(aside.empty());
    return;
  }
  EXPECT_EQ(p.movedAside, 1) << "no line says the file was moved aside";
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(Read(aside[0]) == damaged) << "the copy aside is the damaged file as it was";
  EXPECT_EQ(Stored(dir.path()), progress) << "the fresh settings took the run's progress";
}

INSTANTIATE_TEST_SUITE_P(Files, BadSettings, ::testing::ValuesIn(kDamages),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Random bit flips anywhere past the header: SQLite cannot see every one (a flipped value is
// still a value), but whatever it sees is logged with a copy aside, and the game always plays.
TEST(BadSettingsFlips, RandomBitFlipsNeverStopTheGame) {
  TempDir first;
  ASSERT_EQ(PlayInChild(first.path()).exitCode, 0);
  const std::string good = Read(fs::path(first.path()) / "settings.sqlite");
  int seen = 0;
  constexpr unsigned kFiles = 12;
  for (unsigned seed = 1; seed <= kFiles; ++seed) {
    TempDir dir;
    Write(fs::path(dir.path()) / "settings.sqlite",
          FlipBits(good, seed, 1 + static_cast<int>(seed % 4) * 8));
    Played p = PlayInChild(dir.path());
    ASSERT_EQ(p.signal, 0) << "seed " << seed << ": the game crashed";
    EXPECT_EQ(p.exitCode, 0) << "seed " << seed;
    EXPECT_EQ(p.frames, kFrames) << "seed " << seed;
    const int aside = static_cast<int>(Aside(dir.path()).size());
    EXPECT_EQ(aside, p.movedAside) << "seed " << seed << ": a log line per copy aside";
    seen += aside;
  }
  std::cout << seen << " of " << kFiles << " flipped files were found damaged and moved aside\n";
}

}  // namespace
}  // namespace reliability
