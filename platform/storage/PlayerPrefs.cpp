/*
 * Passes typed reads and writes to one process-wide SettingsStore and decides when changes are
 * committed. Save commits at once only while no frame commit is installed. Open and Reset replace
 * the store, so a reference from store() must not be kept across them.
 */
#include "platform/storage/PlayerPrefs.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/serialization/DumpSections.h"
#include "platform/storage/SettingsStore.h"

namespace engine {
namespace {
/// A save problem shorter than this (a lock held for a moment) shows no notice.
constexpr std::chrono::seconds kNoticeAfter{1};

struct State {
  std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>();
  // A count, not a flag: if a second world attaches before the first is gone, it goes 1, 2, 1 and
  // the frame commit still counts as installed.
  int frameCommits = 0;
};

State& Prefs() {
  static State state = [] {
    // Registered once, at the first use of the settings; the section calls store() when it runs,
    // so it follows a store replaced since.
    DumpSections::Add("prefs", [] {
      nlohmann::json out = nlohmann::json::object();
      for (const auto& [key, value] : PlayerPrefs::store().values())
        std::visit([&, k = key](const auto& v) { out[k] = v; }, value);
      return out;
    });
    return State();
  }();
  return state;
}
}  // namespace

SettingsStore& PlayerPrefs::store() { return *Prefs().store; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto v = store().Get(key);
  const int* i = v ? std::get_if<int>(&*v) : nullptr;
  return i ? *i : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { store().Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = store().Get(key);
  const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? *s : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  store().Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) { return store().Get(key).has_value(); }
void PlayerPrefs::DeleteKey(const std::string& key) { store().Delete(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }

void PlayerPrefs::Save() {
  if (Prefs().frameCommits == 0) store().Commit();
}

bool PlayerPrefs::Open(const std::string& dataDir) {
  // Comes before the new store loads: if both use the same file, the new one would miss changes
  // not yet written.
  store().Flush();
  auto fresh = std::make_unique<SettingsStore>();
  bool ok = fresh->Open(dataDir + "/settings.sqlite");
  Prefs().store = std::move(fresh);
  return ok;
}

// The old store's destructor still tries to flush its pending changes, unless it has given up.
void PlayerPrefs::Reset() { Prefs().store = std::make_unique<SettingsStore>(); }

void PlayerPrefs::CommitFrame() { store().Commit(); }

void PlayerPrefs::CommitAtExit() { store().Flush(); }

std::string PlayerPrefs::SaveProblem() {
  const SettingsStore& s = store();
  // A problem 0.4 s old gives no notice yet; one of 1.2 s does.
  if (s.problem().empty() || std::chrono::steady_clock::now() - s.problemSince() < kNoticeAfter)
    return "";
  return "progress can't be saved: " + s.problem();
}

void PlayerPrefs::SetFrameCommitInstalled(bool installed) {
  Prefs().frameCommits += installed ? 1 : -1;
}

}  // namespace engine
