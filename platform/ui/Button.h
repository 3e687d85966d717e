#pragma once
// Button: a pressable interface element. Pressing it (a pointer release over it from the
// window or a script, through the PointerDispatcher; a "click" by path) calls `onClick`:
// first the persistent listeners of the scene data in their order, then listeners added by
// code in the order they were added.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/ui/Clickable.h"

namespace engine {

template <class T>
class Reflection;

class Button : public Behaviour, public Clickable {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Button>& r);
  /// False greys it out: presses do nothing.
  bool interactable = true;
  Event<> onClick;

  /// Calls onClick when the button is active, enabled and interactable; true if it did.
  bool Press() override;
  /// Presses that reached onClick (dumps and tests).
  int pressCount() const { return presses_; }

  /// Called for every press that reaches onClick, just before it, unless the press comes from
  /// inside another button's onClick (input recording; null for none).
  static void SetPressObserver(std::function<void(Button&)> observer);

 private:
  int presses_ = 0;
};

}  // namespace engine
