#pragma once
// PlayerPrefs: the game's stored settings, ints and texts by key.
// - An int read of a text key (and a text read of an int key) gives the default.
// - Changes are committed together at the end of the frame (PlayerPrefsCommit, a world
//   system the front ends add); Save() only asks for that commit. With no frame commit
//   installed (plain tests), Save() commits at once.
// - A commit that fails keeps its changes for the next frame's (SettingsStore); the front
//   ends show SaveProblem() while saving does not work.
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

  /// Uses `dataDir`/settings.sqlite from now on (flushes what was pending first). False
  /// when the file's progress could not be read (the settings start empty). Called by the
  /// front ends at start-up.
  static bool Open(const std::string& dataDir);
  /// Back to memory-only settings, everything cleared (tests).
  static void Reset();
  /// Commits the changes made since the last successful commit in one transaction, waiting
  /// at most about a millisecond for a lock. Called by PlayerPrefsCommit each frame.
  static void CommitFrame();
  /// The last commit, at exit: keeps trying for up to 2 s. Called by PlayerPrefsCommit.
  static void CommitAtExit();
  /// Set by PlayerPrefsCommit while it is attached to a world.
  static void SetFrameCommitInstalled(bool installed);
  /// The notice for the player while progress cannot be saved (a problem that has lasted a
  /// second: a lock held for a moment shows nothing), e.g. "progress can't be saved: disk
  /// full"; empty while saving works.
  static std::string SaveProblem();
  static SettingsStore& store();
};

}  // namespace engine
