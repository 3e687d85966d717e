/*
 * Turns every scene load into a reload request for scene 0 on the current world.
 */
#include "platform/device/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex != 0) Log::Warn("LoadScene({}): only scene 0 exists; reloading it", buildIndex);
  World::Current().RequestSceneReload(0);
}

}  // namespace engine
