#pragma once
// What the scene loader fuzzer does with one input, shared with the test that replays its
// kept findings (fuzz/regressions/): any bytes as a scene or prefab file must fail to load
// cleanly or load; a loaded world must dump and tick. Names resolve in the file only, never
// in the game's assets. Needs the probe components registered (support/Probes.h).
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"

namespace fuzzing {

/// Returns whether the input loaded (false: it was refused with a message).
inline bool LoadOne(std::string_view text) {
  const std::string gameAssets = engine::SceneLoader::GameAssetRoot();
  engine::SceneLoader::SetGameAssetRoot("/nonexistent");
  engine::SceneLoader::ValidateText(text, "/nonexistent/scenes/fuzz.json");
  bool loaded = false;
  {
    engine::World world;
    engine::LoadResult r =
        engine::SceneLoader::LoadText(world, text, "/nonexistent/scenes/fuzz.json");
    loaded = r.ok();
    if (loaded) {
      (void)engine::StateDump::Make(world).dump();
      world.Tick(1.0f / 60);
    }
  }
  engine::SceneLoader::SetGameAssetRoot(gameAssets);
  return loaded;
}

}  // namespace fuzzing
