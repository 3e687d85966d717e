// Hands the window to the command line when the window front end is linked in (the `marchline`
// executable); headless builds never see it and say they have no window.
#include "app/WindowFrontEnd.h"
#include "app/window/WindowGame.h"

namespace {
int PlayInWindow(const marchline::WindowRequest& request) {
  return marchline::WindowGame(request).Run();
}

const bool kRegistered = [] {
  marchline::SetWindowPlayer(PlayInWindow);
  return true;
}();
}  // namespace
