#include "platform/backend/FramePresenter.h"

#include <imgui.h>

#include "platform/backend/GameWindow.h"

namespace engine::backend {

void PaintInterface(World& world, int width, int height, const Button* pressed, UiPainter& painter,
                    SceneRenderer& renderer) {
  painter.Layout(world, width, height, pressed);
  auto texture = static_cast<unsigned>(reinterpret_cast<uintptr_t>(ImGui::GetIO().Fonts->TexID));
  renderer.DrawPreviews(painter.previews(), texture, width, height);
  painter.Draw();
}

bool FramePresenter::Init(const std::string& font, std::string& error) {
  if (!renderer_.Init(error)) return false;
  painter_.LoadFont(font);
  return true;
}

void FramePresenter::Frame(World& world, GameWindow& window, const Button* pressed) {
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  collector_.Collect(world, w, h, list_);
  renderer_.Draw(list_, w, h);
  window.BeginInterface();
  PaintInterface(world, w, h, pressed, painter_, renderer_);
  window.EndInterface();
}

}  // namespace engine::backend
