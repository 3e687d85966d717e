#include "platform/backend/FramePresenter.h"

#include "platform/backend/GameWindow.h"

namespace engine::backend {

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
  painter_.Paint(world, w, h, pressed);
  window.EndInterface();
}

}  // namespace engine::backend
