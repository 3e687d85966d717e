#pragma once
// FramePresenter: everything that draws one frame of the world into the window: the scene
// (SceneCollector, SceneRenderer) with the combat feedback (EffectDrawer.h), then the
// interface over it (UiPainter), both laid out on the game's fixed screen and drawn where
// ScreenView puts it in the window. Made once the window's GL context is current. The first
// frame makes the world's EffectFeed, so game code reports feedback from then on.
#include <functional>
#include <string>

#include "platform/backend/DrawList.h"
#include "platform/backend/SceneCollector.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/ScreenView.h"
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
  /// Called inside the frame's ImGui frame, after the game's interface is drawn: the window's
  /// own interface over it (`points`: the game's screen in ImGui's units, window points).
  using Overlay = std::function<void(const ScreenView& points)>;
  /// Draws `world` into `window`'s back buffer; `pressed` is the button held down, or null.
  void Frame(World& world, GameWindow& window, const Button* pressed,
             const Overlay& overlay = nullptr);
  /// The interface items drawn by the last Frame (UiFrame.h) in window pixels, until the next.
  UiFrame interfaceFrame() const { return InWindow(painter_.frame(), view_); }
  /// Where the last Frame drew the game's screen, in drawable pixels.
  const ScreenView& view() const { return view_; }
  /// The GL work of the last Frame: the scene's and the interface's draw calls.
  const FrameStats& stats() const { return stats_; }

 private:
  SceneCollector collector_;
  SceneRenderer renderer_;
  UiPainter painter_;
  DrawList list_;
  ScreenView view_;
  FrameStats stats_;
};

}  // namespace engine::backend
