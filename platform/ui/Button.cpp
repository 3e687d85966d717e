#include "platform/ui/Button.h"

namespace engine {

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  ++presses_;
  onClick.Invoke();
  return true;
}

}  // namespace engine
