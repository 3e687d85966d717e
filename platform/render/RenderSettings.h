#pragma once
// RenderSettings: values for the whole scene. Class-wide, like every static of the game, so
// they survive a scene reload; a scene loader may set them afresh.
#include "platform/core/Color.h"
#include "platform/render/Material.h"

namespace engine {

class RenderSettings {
 public:
  /// The sky drawn behind everything; empty draws the camera's background colour.
  static MaterialPtr skybox;
  static Color ambientLight;
  static bool fog;
  /// Back to the construction values (tests).
  static void Reset();
};

}  // namespace engine
