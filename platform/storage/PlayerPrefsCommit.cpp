#include "platform/storage/PlayerPrefsCommit.h"

#include "platform/storage/PlayerPrefs.h"

namespace engine {

PlayerPrefsCommit::PlayerPrefsCommit(World&) { PlayerPrefs::SetFrameCommitInstalled(true); }

PlayerPrefsCommit::~PlayerPrefsCommit() {
  PlayerPrefs::CommitAtExit();  // the last frame's changes are not lost with the world
  PlayerPrefs::SetFrameCommitInstalled(false);
}

void PlayerPrefsCommit::EndFrame() { PlayerPrefs::CommitFrame(); }

}  // namespace engine
