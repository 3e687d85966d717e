#pragma once
// Behaviour: the base of game components. All lifecycle hooks and the enabled switch live on
// Component; Behaviour names the role (scripted behaviour) the way game code expects.
#include "platform/core/Component.h"

namespace engine {

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = default;
};

}  // namespace engine
