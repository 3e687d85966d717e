#pragma once
// A `--script`'s input events played into the window as if a player made them. Pointer events
// go through the PointerRouter (so a press and release over a button presses it), keys to the
// game's feed, clicks press the named object's button. Script positions are on the 1080 x
// 1920 reference screen of `marchline run` and are scaled to the window.
#include "app/Script.h"

namespace engine {
class World;
}

namespace engine::backend {
class PointerRouter;
}

namespace marchline {

/// Applies one script event (just before its frame is ticked) for a `width` x `height` window.
void ReplayScriptEvent(engine::World& world, engine::backend::PointerRouter& router,
                       const ScriptEvent& e, int width, int height);

}  // namespace marchline
