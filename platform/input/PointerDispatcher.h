#pragma once
// PointerDispatcher: where the primary pointer goes, the same for every source (the window's
// mouse, touch and stick, a script's events, the autopilot's finger, clicks by object path),
// made on first use through PointerDispatcher::Of(world).
// - A press while an advert shows belongs to the advert: on its close button it closes it.
//   An advert that comes up under a press the game holds (a finger or the stick on the
//   joystick) lets that press go for the game; the rest of it is the advert's.
// - A press on an active, enabled overlay Button belongs to the button, which is pressed
//   when the pointer is released over it.
// - Every other press reaches the game through the world's InputFeed, and at the frame that
//   latches it (BeginFrame, after Start) the first collider hit from the main camera has
//   OnPointerDown called on its object's components.
// Positions are pixels of the game's screen (Screen::width x height), origin bottom-left.
#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/Button.h"

namespace engine {

class World;

class PointerDispatcher final : public WorldSystem {
 public:
  explicit PointerDispatcher(World& world) : world_(world) {}
  static PointerDispatcher& Of(World& world);

  /// One press at a time, whoever makes it (the window, a script, the autopilot): false
  /// when another press holds the pointer, and this one goes nowhere. A source whose press
  /// was refused sends neither its drags nor its release.
  bool Down(Vector2 pixels);
  /// A drag of the press that holds the pointer.
  void Move(Vector2 pixels);
  /// Without a position the pointer leaves where it last was.
  void Up(std::optional<Vector2> pixels = std::nullopt);
  /// Once per frame from a stick (arrow keys, a controller): the direction, each axis -1..1
  /// (zero when let go). A push drags the pointer from a fixed point, as a thumb would push
  /// the joystick; it takes the pointer only while no press holds it.
  void Stick(Vector2 direction);
  /// Presses the Button (any Clickable) on the object at `path` as a user would; false with a
  /// log line when there is none, or it is not active or not interactable.
  bool Click(const std::string& path);
  /// The button held down by the pointer, or null (drawn pressed).
  const Button* pressed() const { return pressed_ ? &*pressed_ : nullptr; }

  /// Frame step 3: 3D picking of a press latched this frame.
  void BeginFrame() override;
  /// End of frame: an advert shown during the frame takes the press the game holds (a drag
  /// under one gives it at once).
  void EndFrame() override;

 private:
  enum class Owner { None, Game, Button, Advert, Stick };
  /// A press the game holds while an advert shows is let go; the advert owns the rest.
  void LetGoUnderAdvert();
  World& world_;
  Owner owner_ = Owner::None;
  Ref<Button> pressed_;
  Vector2 last_;  // where the pointer was last seen
};

/// The topmost active, enabled overlay Button under a pixel (origin bottom-left), or null.
Button* ButtonAt(World& world, Vector2 pixels);

}  // namespace engine
