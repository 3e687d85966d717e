/*
 * Runs a button press and reports it to one shared observer, using a global depth count to leave
 * out presses made from inside another press's onClick.
 */
#include "platform/ui/Button.h"

namespace engine {

namespace {
std::function<void(Button&)>& Observer() {
  static std::function<void(Button&)> observer;
  return observer;
}
int g_pressDepth = 0;  // presses running their onClick now
}  // namespace

void Button::SetPressObserver(std::function<void(Button&)> observer) {
  Observer() = std::move(observer);
}

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (g_pressDepth == 0 && Observer()) Observer()(*this);
  ++presses_;
  // The destructor lowers the depth even when a listener throws.
  struct Depth {
    Depth() { ++g_pressDepth; }
    ~Depth() { --g_pressDepth; }
  } depth;
  onClick.Invoke();
  return true;
}

}  // namespace engine
