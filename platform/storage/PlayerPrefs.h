#pragma once
// PlayerPrefs: the game's stored settings, ints and texts by key.
// - An int read of a text key (and a text read of an int key) gives the default.
// - Changes are committed together at the end of the frame (PlayerPrefsCommit, a world
//   system the front ends add); Save() only asks for that commit. With no frame commit
//   installed (plain tests), Save() commits at once.
// - Before Open(), settings live in memory only.
#include <string>

namespace engine {

class SettingsStore;

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Commits now when no frame commit is installed; else the frame's end does it.
  static void Save();

  /// Uses `dataDir`/settings.sqlite from now on (commits what was pending first).
  /// Called by the front ends at start-up.
  static bool Open(const std::string& dataDir);
  /// Back to memory-only settings, everything cleared (tests).
  static void Reset();
  /// Commits this frame's changes in one transaction. Called by PlayerPrefsCommit.
  static void CommitFrame();
  /// Set by PlayerPrefsCommit while it is attached to a world.
  static void SetFrameCommitInstalled(bool installed);
  static SettingsStore& store();
};

}  // namespace engine
