#include "app/window/ScriptReplay.h"

#include "platform/backend/PointerRouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/ui/Clickable.h"

namespace marchline {

using namespace engine;
using engine::backend::PointerRouter;

namespace {
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

void Click(World& world, const std::string& path) {
  GameObject* go = ObjectPath::Resolve(path, nullptr, world.roots(), nullptr);
  if (go)
    for (const auto& c : go->components())
      if (auto* clickable = dynamic_cast<Clickable*>(c.get())) {
        clickable->Press();
        return;
      }
  Log::Warn("script: click on {}: nothing to press there", path);
}
}  // namespace

bool ScriptReplay::Load(const std::string& file, std::string& error) {
  if (file.empty()) return true;
  auto loaded = Script::Load(file, error);
  if (!loaded) return false;
  script_ = std::move(*loaded);
  return true;
}

void ScriptReplay::Apply(World& world, PointerRouter& router, long long frame, int width,
                         int height) {
  using Kind = ScriptEvent::Kind;
  auto& events = script_.events;
  for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
    const auto& e = events[next_];
    // Window pixels, origin top-left, as the router takes them from the mouse.
    float x = e.x * static_cast<float>(width) / kReferenceWidth;
    float y = static_cast<float>(height) - e.y * static_cast<float>(height) / kReferenceHeight;
    switch (e.kind) {
      case Kind::PointerDown:
        router.Down(world, x, y, width, height);
        break;
      case Kind::PointerMove:
        router.Move(world, x, y, height);
        break;
      case Kind::PointerUp:
        router.Up(world, x, y, height);
        break;
      case Kind::Key:
        world.input().KeyDown(e.key);
        break;
      case Kind::Click:
        Click(world, e.text);
        break;
      case Kind::Dump:
        Log::Warn("script: dumps are written by `marchline run`; skipped in the window");
        break;
    }
  }
}

}  // namespace marchline
