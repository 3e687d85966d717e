#pragma once
// FramePresenter: everything that draws one frame of the world into the window: the scene
// (SceneCollector, SceneRenderer), then the interface over it (UiPainter). Made once the
// window's GL context is current.
#include <string>

#include "platform/backend/DrawList.h"
#include "platform/backend/SceneCollector.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/UiPainter.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace engine::backend {

class GameWindow;

/// The interface of one frame, inside an ImGui frame: laid out, its previews rendered into
/// the font atlas, then drawn.
void PaintInterface(World& world, int width, int height, const Button* pressed, UiPainter& painter,
                    SceneRenderer& renderer);

class FramePresenter {
 public:
  /// Compiles the shaders and loads the interface's font; false with `error` when the
  /// renderer cannot start (a missing font only draws the interface in ImGui's own).
  bool Init(const std::string& font, std::string& error);
  /// Draws `world` into `window`'s back buffer; `pressed` is the button held down, or null.
  void Frame(World& world, GameWindow& window, const Button* pressed);
  /// The interface items drawn by the last Frame (UiFrame.h), until the next one.
  const UiFrame& interfaceFrame() const { return painter_.frame(); }

 private:
  SceneCollector collector_;
  SceneRenderer renderer_;
  UiPainter painter_;
  DrawList list_;
};

}  // namespace engine::backend
