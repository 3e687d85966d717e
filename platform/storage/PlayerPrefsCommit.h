#pragma once
// PlayerPrefsCommit: the world system that commits the frame's stored-setting changes at the
// end of each frame (after destroyed objects are gone, before a scene reload). The front ends
// add it with world.System<PlayerPrefsCommit>().
#include "platform/core/WorldSystem.h"

namespace engine {

class PlayerPrefsCommit final : public WorldSystem {
 public:
  explicit PlayerPrefsCommit(World& world);
  ~PlayerPrefsCommit() override;
  void EndFrame() override;
};

}  // namespace engine
