/*
 * Puts one frame together: effects advance, the scene is collected and drawn, then the interface
 * goes over it. Layout has to come before DrawPreviews, which takes the list it leaves, and the
 * previews must be in the font atlas before the interface that shows them is drawn.
 */
#include "platform/backend/FramePresenter.h"

#include <imgui.h>

#include "platform/backend/EffectDrawer.h"
#include "platform/backend/GameWindow.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/EffectFeed.h"

namespace engine::backend {

namespace {
/// The interface font's atlas texture, which previews are rendered into.
unsigned FontTexture() {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(ImGui::GetIO().Fonts->TexID));
}
}  // namespace

void PaintInterface(World& world, int width, int height, const Button* pressed, UiPainter& painter,
                    SceneRenderer& renderer) {
  painter.Layout(world, width, height, pressed);
  renderer.DrawPreviews(painter.previews(), FontTexture(), width, height);
  painter.Draw();
}

// When the renderer fails, the font is not loaded and `error` is left to the renderer.
bool FramePresenter::Init(const std::string& font, std::string& error) {
  if (!renderer_.Init(error)) return false;
  painter_.LoadFont(font);
  return true;
}

void FramePresenter::Frame(World& world, GameWindow& window, const Button* pressed,
                           const Overlay& overlay) {
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  view_ = ScreenView::Fit(w, h);
  EffectFeed& fx = world.System<EffectFeed>();
  // Unscaled time keeps the effects running at their own pace when game time is slowed or stopped.
  fx.Advance(Time::unscaledDeltaTime());
  collector_.Collect(world, kLogicalWidth, kLogicalHeight, list_);
  // Shifts the collected view and appends to the list, so it belongs between Collect and Draw.
  AddEffectsToScene(fx, list_);
  renderer_.Draw(list_, view_);
  window.BeginInterface();
  painter_.Layout(world, kLogicalWidth, kLogicalHeight, pressed);
  renderer_.DrawPreviews(painter_.previews(), FontTexture(), w, h);
  // ImGui draws in window points, which differ from drawable pixels on high-density screens.
  const ScreenView points = view_.Scaled(1.0f / window.PixelsPerPoint());
  DrawInterfaceWithEffects(fx, painter_, list_, points);
  if (overlay) overlay(points);
  // Copied before the interface count is filled in; copying afterwards would overwrite it.
  stats_ = renderer_.stats();
  stats_.interfaceDrawCalls = window.EndInterface();
}

}  // namespace engine::backend
