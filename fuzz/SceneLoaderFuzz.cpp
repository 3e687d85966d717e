// libFuzzer target: any bytes as a scene or prefab file. Loading must fail cleanly or
// succeed; a loaded world must dump and tick. Any crash, hang or sanitizer report is a bug.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/serialization/StateDump.h"
#include "serialization/Probes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    probe::RegisterProbes();
    return true;
  }();
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // A fuzz file must not reach the real game assets: names resolve in the file only.
  engine::SceneLoader::SetGameAssetRoot("/nonexistent");
  engine::SceneLoader::ValidateText(text, "/nonexistent/scenes/fuzz.json");
  engine::World world;
  engine::LoadResult r =
      engine::SceneLoader::LoadText(world, text, "/nonexistent/scenes/fuzz.json");
  if (r.ok()) {
    (void)engine::StateDump::Make(world).dump();
    world.Tick(1.0f / 60);
  }
  return 0;
}
