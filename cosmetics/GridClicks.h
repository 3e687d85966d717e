#pragma once
// GridClicks: the listeners of one skin-grid button (SkinBut, MatBut), told the button's id
// when an unlocked button is pressed.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

class GridClicks {
 public:
  void Subscribe(const engine::Object* owner, std::string operation, std::function<void(int)> fn) {
    event_.AddListener(owner, std::move(operation), std::move(fn));
  }
  void Unsubscribe(const engine::Object* owner, std::string_view operation) {
    event_.RemoveListener(owner, operation);
  }
  /// A press: counts only while the item is unlocked.
  void Press(bool unlocked, int id) {
    if (unlocked) event_.Invoke(id);
  }

 private:
  engine::Event<int> event_;
};
