/*
 * Gives each press one owner, chosen when it starts and kept until it ends, so a drag cannot pass
 * from a button to the game halfway. Down tries the advert, then the buttons, then the game; Move
 * and Up act by that owner. Stick claims the same slot for a drag it makes itself, so pointer and
 * stick never drive the game's input together.
 */
#include "platform/backend/PointerRouter.h"

#include "platform/backend/UiLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::backend {

namespace {
// Where an emulated thumb rests (fractions of the window, origin bottom-left) and how far a
// full push moves it (fraction of the width).
constexpr Vector2 kStickRest{0.5f, 0.25f};
constexpr float kStickReach = 0.12f;

// Walks parents before children and siblings in order, overwriting `top` at each hit, so the last
// match wins. An inactive object hides its whole subtree; a disabled button still lets its
// children be tested.
void Collect(const Transform& t, Vector2 pixels, Button*& top) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (auto* button = go.GetComponent<Button>(); button && button->enabled()) {
    auto* rt = go.GetComponent<RectTransform>();
    if (rt && rt->ContainsScreenPoint(pixels)) top = button;  // later draws on top
  }
  for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), pixels, top);
}

// At height 960, y = 10 from the top becomes 950 from the bottom.
Vector2 Flip(float x, float y, int height) { return {x, static_cast<float>(height) - y}; }
}  // namespace

Button* ButtonAt(World& world, Vector2 pixels) {
  Button* top = nullptr;
  for (const Canvas* canvas : CanvasesInDrawOrder(world))
    if (!canvas->isWorldSpace()) Collect(canvas->gameObject().transform(), pixels, top);
  return top;
}

void PointerRouter::Down(World& world, float x, float y, int width, int height) {
  if (owner_ != Owner::None) return;
  sdk::Ads* ads = world.FindSystem<sdk::Ads>();
  if (ads && ads->showing()) {
    // While an advert shows it takes the press wherever it lands, so nothing beneath reacts. The
    // close button is tested with the unflipped, top-left coordinates.
    owner_ = Owner::Advert;
    if (AdCloseButton(width, height).Contains(x, y)) ads->CloseShowing();
    return;
  }
  Vector2 p = Flip(x, y, height);
  if (Button* button = ButtonAt(world, p)) {
    owner_ = Owner::Button;
    pressed_ = button;
    return;
  }
  owner_ = Owner::Game;
  world.input().PointerDown(p);
}

void PointerRouter::Move(World& world, float x, float y, int height) {
  if (owner_ == Owner::Game) world.input().PointerMove(Flip(x, y, height));
}

void PointerRouter::Up(World& world, float x, float y, int height) {
  Vector2 p = Flip(x, y, height);
  if (owner_ == Owner::Game) world.input().PointerUp(p);
  // Sliding off the button before letting go cancels the press.
  if (owner_ == Owner::Button && pressed_) {
    auto* rt = pressed_->GetComponent<RectTransform>();
    if (rt && rt->ContainsScreenPoint(p)) pressed_->Press();
  }
  // A drag held by the stick outlasts a pointer release; Stick ends it.
  if (owner_ != Owner::Stick) {
    owner_ = Owner::None;
    pressed_ = nullptr;
  }
}

void PointerRouter::Stick(World& world, Vector2 direction, int width, int height) {
  // Compared squared: deflections up to a length of 0.1 count as let go.
  bool pushed = direction.sqrMagnitude() > 0.01f;
  if (owner_ == Owner::Stick && !pushed) {
    world.input().PointerUp();
    owner_ = Owner::None;
    return;
  }
  if (!pushed || (owner_ != Owner::None && owner_ != Owner::Stick)) return;
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  Vector2 rest{kStickRest.x * w, kStickRest.y * h};
  if (owner_ == Owner::None) {
    owner_ = Owner::Stick;
    // The press lands at the rest point first, so the move below is a drag away from it.
    world.input().PointerDown(rest);
  }
  // Limits a diagonal to the reach of a straight push: (1, 1) becomes about (0.71, 0.71).
  if (direction.sqrMagnitude() > 1) direction = direction.normalized();
  // In a 540 x 960 window the rest point is (270, 240) and the reach 64.8 pixels, so a full push
  // right lands on (334.8, 240).
  world.input().PointerMove(rest + direction * (kStickReach * w));
}

}  // namespace engine::backend
