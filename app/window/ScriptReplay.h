#pragma once
// ScriptReplay: a `--script` of input events played into the window as if a player made them.
// Pointer events go through the PointerRouter (so a press and release over a button presses
// it), keys to the game's feed, clicks press the named object's button. Script positions are
// on the 1080 x 1920 reference screen of `marchline run` and are scaled to the window.
#include <string>

#include "app/Script.h"

namespace engine {
class World;
}

namespace engine::backend {
class PointerRouter;
}

namespace marchline {

class ScriptReplay {
 public:
  /// An empty file name replays nothing. False with `error` set when the script does not load.
  bool Load(const std::string& file, std::string& error);
  /// Applies the events of `frame` (just before it is ticked) for a `width` x `height` window.
  void Apply(engine::World& world, engine::backend::PointerRouter& router, long long frame,
             int width, int height);

 private:
  Script script_;
  size_t next_ = 0;
};

}  // namespace marchline
