// Hands the window to the command line when this backend is linked in (the `marchline`
// executable); headless builds never see it and say they have no window.
#include "app/WindowFrontEnd.h"
#include "platform/backend/WindowGame.h"

namespace {
int PlayInWindow(const marchline::WindowRequest& request) {
  return engine::backend::WindowGame(request).Run();
}

const bool kRegistered = [] {
  marchline::SetWindowPlayer(PlayInWindow);
  return true;
}();
}  // namespace
