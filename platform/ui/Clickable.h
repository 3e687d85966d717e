#pragma once
// Something a user can press (a button): the scenario runner's "click" and the autopilot use it.

namespace engine {

class Clickable {
 public:
  virtual ~Clickable() = default;
  /// Presses it as a user would; false (and nothing happens) when it is not active or not
  /// interactable.
  virtual bool Press() = 0;
};

}  // namespace engine
