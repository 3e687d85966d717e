/*
 * Sends a script event where live input would go: pointer kinds are scaled to the window and
 * handed to the router, while the remaining kinds go straight to the session.
 */
#include "app/window/ScriptReplay.h"

#include "app/Session.h"
#include "platform/backend/PointerRouter.h"
#include "platform/core/World.h"

namespace marchline {

namespace {
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
}  // namespace

void ReplayScriptEvent(engine::World& world, engine::backend::PointerRouter& router,
                       const ScriptEvent& e, int width, int height) {
  using Kind = ScriptEvent::Kind;
  // Window pixels, origin top-left, as the router takes them from the mouse.
  float x = e.x * static_cast<float>(width) / kReferenceWidth;
  // Script y grows upward and window y downward, hence the subtraction: at height 960, a script y
  // of 480 becomes 960 - 240 = 720.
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
    default:
      Session::ApplyEvent(world, e);
      break;
  }
}

}  // namespace marchline
