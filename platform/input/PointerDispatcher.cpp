/*
 * Gives each pointer press one owner and sends its later moves and release to that owner alone.
 * Down offers the press to a showing advert, then to a button, then to the game; Up clears the
 * owner so the next press can start. Stick takes the same slot and feeds the game an emulated
 * drag. BeginFrame works from the latched input instead, casting a ray from the main camera to
 * find the object pressed.
 */
#include "platform/input/PointerDispatcher.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Ads.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"

namespace engine {

namespace {
// Where an emulated thumb rests (fractions of the screen, origin bottom-left) and how far a
// full push moves it (fraction of the width).
constexpr Vector2 kStickRest{0.5f, 0.25f};
constexpr float kStickReach = 0.12f;

// Walks the tree parent first and lets each later match overwrite top, so the last button reached
// wins. An inactive object ends the walk for its whole subtree.
void Collect(const Transform& t, Vector2 pixels, Button*& top) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (auto* button = go.GetComponent<Button>(); button && button->enabled()) {
    auto* rt = go.GetComponent<RectTransform>();
    if (rt && rt->ContainsScreenPoint(pixels)) top = button;  // later draws on top
  }
  for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), pixels, top);
}

bool AdvertShowing(World& world) {
  sdk::Ads* ads = world.FindSystem<sdk::Ads>();
  return ads && ads->showing();
}

bool OnAdvertClose(Vector2 p) {
  int h = Screen::height();
  // The pointer's y counts up from the bottom and the rectangle's counts down from the top: on a
  // 1920 high screen, y 1900 becomes 20.
  return AdvertCloseRect(Screen::width(), h).Contains(p.x, static_cast<float>(h) - p.y);
}
}  // namespace

Button* ButtonAt(World& world, Vector2 pixels) {
  Button* top = nullptr;
  for (const Canvas* canvas : CanvasesInDrawOrder(world))
    if (!canvas->isWorldSpace()) Collect(canvas->gameObject().transform(), pixels, top);
  return top;
}

PointerDispatcher& PointerDispatcher::Of(World& world) { return world.System<PointerDispatcher>(); }

bool PointerDispatcher::Down(Vector2 p) {
  if (owner_ != Owner::None) return false;
  last_ = p;
  sdk::Ads* ads = world_.FindSystem<sdk::Ads>();
  if (ads && ads->showing()) {
    owner_ = Owner::Advert;
    // The advert stays owner even once closed, so the rest of this press reaches neither a button
    // nor the game.
    if (OnAdvertClose(p)) ads->CloseShowing();
    return true;
  }
  if (Button* button = ButtonAt(world_, p)) {
    owner_ = Owner::Button;
    pressed_ = button;
    return true;
  }
  owner_ = Owner::Game;
  world_.input().PointerDown(p);
  return true;
}

void PointerDispatcher::Move(Vector2 p) {
  // While the stick owns the pointer, drags from other sources are dropped, and Up ignores their
  // releases likewise.
  if (owner_ == Owner::Stick) return;
  last_ = p;
  LetGoUnderAdvert();
  if (owner_ == Owner::Game) world_.input().PointerMove(p);
}

void PointerDispatcher::Up(std::optional<Vector2> at) {
  if (owner_ == Owner::Stick) return;
  if (at) last_ = *at;
  if (owner_ == Owner::Game) at ? world_.input().PointerUp(*at) : world_.input().PointerUp();
  if (owner_ == Owner::Button && pressed_) {
    auto* rt = pressed_->GetComponent<RectTransform>();
    if (rt && rt->ContainsScreenPoint(last_)) pressed_->Press();
  }
  // Cleared after Press, so a Down made from inside the press handler is still refused.
  owner_ = Owner::None;
  pressed_ = nullptr;
}

void PointerDispatcher::Stick(Vector2 direction) {
  // Squared length 0.01 is a dead zone of 0.1: a push of 0.05 gives 0.0025 and counts as let go.
  bool pushed = direction.sqrMagnitude() > 0.01f;
  // Ends the stick's press for the game as soon as an advert shows; if the stick is still pushed
  // after the advert goes, a fresh press starts from the rest point.
  if (owner_ == Owner::Stick && AdvertShowing(world_)) {
    world_.input().PointerUp();
    owner_ = Owner::None;
  }
  if (owner_ == Owner::None && AdvertShowing(world_)) return;  // the advert hears no stick
  if (owner_ == Owner::Stick && !pushed) {
    world_.input().PointerUp();
    owner_ = Owner::None;
    return;
  }
  if (!pushed || (owner_ != Owner::None && owner_ != Owner::Stick)) return;
  auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Vector2 rest{kStickRest.x * w, kStickRest.y * h};
  if (owner_ == Owner::None) {
    owner_ = Owner::Stick;
    world_.input().PointerDown(rest);
  }
  // Caps diagonals at full reach: (1, 1) becomes about (0.71, 0.71), while shorter pushes keep
  // their strength.
  if (direction.sqrMagnitude() > 1) direction = direction.normalized();
  // At 1080 x 1920 the rest point is (540, 480) and the reach 129.6, so a full push right drags to
  // (669.6, 480).
  world_.input().PointerMove(rest + direction * (kStickReach * w));
}

bool PointerDispatcher::Click(const std::string& path) {
  GameObject* go = ObjectPath::Resolve(path, nullptr, world_.roots(), nullptr);
  if (!go) {
    Log::Warn("click on {}: no such object", path);
    return false;
  }
  for (const auto& c : go->components()) {
    if (auto* clickable = dynamic_cast<Clickable*>(c.get())) {
      // The first Clickable found decides the result; later ones on the object are not tried.
      if (clickable->Press()) return true;
      Log::Info("click on {} ignored (not active or not interactable)", path);
      return false;
    }
  }
  Log::Warn("click on {}: it has nothing to press", path);
  return false;
}

void PointerDispatcher::BeginFrame() {
  const InputFrame& in = world_.inputFrame();
  if (!in.pointerDown) return;
  auto* physics = world_.FindSystem<PhysicsSystem>();
  Camera* cam = Camera::main();
  if (!physics || !cam) return;
  RaycastHit hit;
  if (!physics->Raycast(cam->ScreenPointToRay(in.pointerPosition), cam->farClipPlane,
                        LayerMask::kEverything, &hit))
    return;
  // Snapshot: a press handler may add components or switch the object off.
  std::vector<RefBase> targets;
  for (const auto& c : hit.collider->gameObject().components()) targets.emplace_back(c.get());
  for (RefBase& r : targets) {
    // Looked up again just before each call, because an earlier handler may have removed or
    // disabled this component.
    auto* c = static_cast<Component*>(r.object());
    if (c && c->isActiveAndEnabled()) c->OnPointerDown();
  }
}

void PointerDispatcher::EndFrame() { LetGoUnderAdvert(); }

void PointerDispatcher::LetGoUnderAdvert() {
  // Covers presses owned by the game only; Stick lets go of its own.
  if (owner_ != Owner::Game || !AdvertShowing(world_)) return;
  world_.input().PointerUp();
  owner_ = Owner::Advert;
}

}  // namespace engine
