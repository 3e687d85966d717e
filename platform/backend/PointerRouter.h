#pragma once
// PointerRouter: sends the window's primary pointer where a player means it. A press that
// starts on the advert's close button closes the advert; one on an active overlay Button
// presses it when released over it (as a button does); every other press reaches the game
// through the world's InputFeed. Arrow keys and a controller's left stick drag the pointer
// from a fixed point, as a thumb would push the joystick. Window pixels come in with the
// origin at the top-left and go to the game with the origin at the bottom-left.
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/ui/Button.h"

namespace engine {
class World;
}

namespace engine::backend {

class PointerRouter {
 public:
  void Down(World& world, float x, float y, int width, int height);
  void Move(World& world, float x, float y, int height);
  void Up(World& world, float x, float y, int height);
  /// Once per frame: the stick direction (each axis -1..1; zero when let go).
  void Stick(World& world, Vector2 direction, int width, int height);
  /// The button held down by the pointer, or null.
  const Button* pressed() const { return pressed_ ? &*pressed_ : nullptr; }

 private:
  enum class Owner { None, Game, Button, Advert, Stick };
  Owner owner_ = Owner::None;
  Ref<Button> pressed_;
};

/// The topmost active, enabled overlay Button under a pixel (origin bottom-left), or null.
Button* ButtonAt(World& world, Vector2 pixels);

}  // namespace engine::backend
