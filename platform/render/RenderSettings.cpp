/*
 * Defines the scene-wide values; Reset repeats the initialisers' values, so the two must be
 * changed together.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

MaterialPtr RenderSettings::skybox;
Color RenderSettings::ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
bool RenderSettings::fog = false;

void RenderSettings::Reset() {
  skybox.reset();
  ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
  fog = false;
}

}  // namespace engine
