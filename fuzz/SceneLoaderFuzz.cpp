// libFuzzer target: any bytes as a scene or prefab file. Loading must fail cleanly or
// succeed; a loaded world must dump and tick. Any crash, hang or sanitizer report is a bug.
#include <cstddef>
#include <cstdint>

#include "fuzz/SceneLoaderHarness.h"
#include "game/GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/serialization/EngineComponents.h"
#include "support/Probes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    probe::RegisterProbes();
    return true;
  }();
  (void)ready;
  fuzzing::LoadOne(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
