/*
 * Turns what happens around each tick into one recorded frame. Begin writes the header and starts
 * observing button presses; BeforeTick gathers what changed since the last frame; AfterFrame adds
 * what only the tick reveals (focus changes, latched pointer and keys), writes the frame and
 * remembers the state the next one is compared with. The order of events within a frame matters,
 * because a replay applies them in that order before its own tick.
 */
#include "app/RecordingSession.h"

#include <chrono>

#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Social.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace marchline {

using namespace engine;
using Kind = RecordedEvent::Kind;

namespace {
uint64_t AdvertSerial(World& world) {
  const sdk::Ads* ads = world.FindSystem<sdk::Ads>();
  // 0 stands for no advert on screen, which lets the callers use the serial as a flag too.
  return ads && ads->showing() ? ads->showing()->serial : 0;
}

RecordedEvent Pointer(Kind kind, Vector2 p) {
  RecordedEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  return e;
}
}  // namespace

RecordingSession::~RecordingSession() {
  // The observer captures this session, so one dropped without Finish must still remove it, or the
  // next press would write into a destroyed object.
  if (writer_.open()) Button::SetPressObserver(nullptr);
}

bool RecordingSession::Begin(const std::string& path, const std::string& scene, uint64_t seed,
                             const std::string& ads, std::optional<double> dt, std::string& error) {
  RecordingHeader h;
  h.scene = scene;
  h.sceneHash = Recording::SceneHash(scene);
  h.seed = seed;
  h.ads = ads;
  // The starting size goes into the header and is also the baseline for BeforeTick, so only later
  // changes become Screen events.
  h.screenWidth = width_ = Screen::width();
  h.screenHeight = height_ = Screen::height();
  LocalClock::TimePoint now = Application::clock().Now();
  h.clockStart =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  h.utcOffset = Application::clock().UtcOffset(now).count();
  h.dt = dt;
  h.prefs = PlayerPrefs::store().values();
  header_ = h;
  if (!writer_.Open(path, h, error)) return false;
  // The path is taken at the moment of the press, so the list stays usable even if the button is
  // gone by the next BeforeTick.
  Button::SetPressObserver(
      [this](Button& b) { presses_.push_back(ObjectPath::Of(b.gameObject())); });
  return true;
}

void RecordingSession::BeforeTick(World& world, float dt) {
  frame_ = RecordedFrame{};
  frame_.dt = dt;
  if (Screen::width() != width_ || Screen::height() != height_) {
    width_ = Screen::width();
    height_ = Screen::height();
    RecordedEvent e;
    e.kind = Kind::Screen;
    e.x = static_cast<float>(width_);
    e.y = static_cast<float>(height_);
    frame_.events.push_back(e);
  }
  // A different serial means the advert left between two ticks. With serial 4 showing after frame
  // 10, finding 0 or 5 here records one close in frame 11. An advert that closes during a tick
  // makes no event, because AfterFrame reads the serial again.
  if (advertShown_ && AdvertSerial(world) != advertShown_) {
    RecordedEvent e;
    e.kind = Kind::AdvertClosed;
    frame_.events.push_back(e);
  }
  for (std::string& path : presses_) {
    RecordedEvent e;
    e.kind = Kind::Click;
    e.path = std::move(path);
    frame_.events.push_back(std::move(e));
  }
  presses_.clear();
  // The window makes the social SDK on the first focus change; listen from then on.
  if (auto* social = world.FindSystem<sdk::Social>(); social && !listening_) {
    // The listener shares ownership of the list instead of capturing the session, so a
    // notification that arrives after the session is gone still has a valid place to write.
    social->onGameShown.AddListener([focus = focus_](bool shown) { focus->push_back(shown); });
    listening_ = true;
  }
}

void RecordingSession::AfterFrame(World& world, uint64_t hash) {
  frame_.hash = hash;
  // Focus changes were posted before the tick and delivered during it: they come first.
  std::vector<RecordedEvent> events;
  for (bool shown : *focus_) {
    RecordedEvent e;
    e.kind = Kind::Focus;
    e.x = shown ? 1.0f : 0.0f;
    events.push_back(e);
  }
  focus_->clear();
  // The final order is focus, screen, advert, clicks, pointer, keys.
  events.insert(events.end(), frame_.events.begin(), frame_.events.end());
  PointerEvents(world, events);
  const InputFrame& in = world.inputFrame();
  for (size_t k = 0; k < in.keysDown.size(); ++k)
    if (in.keysDown.test(k)) {
      RecordedEvent e;
      e.kind = Kind::Key;
      e.key = static_cast<KeyCode>(k);
      events.push_back(e);
    }
  frame_.events = std::move(events);
  writer_.Frame(frame_);
  presses_.clear();  // presses during the tick were the game's own
  advertShown_ = AdvertSerial(world);
}

void RecordingSession::PointerEvents(const World& world, std::vector<RecordedEvent>& out) {
  const InputFrame& in = world.inputFrame();
  Vector2 p = in.pointerPosition;
  // The fewest feed events that latch into this frame from the last one (Input.cpp).
  if (in.pointerDown && in.pointerUp && in.pointerHeld) {
    if (!held_) out.push_back(Pointer(Kind::PointerDown, p));
    out.push_back(Pointer(Kind::PointerUp, p));
    out.push_back(Pointer(Kind::PointerDown, p));
  } else if (in.pointerDown && in.pointerUp) {
    out.push_back(Pointer(Kind::PointerDown, p));
    out.push_back(Pointer(Kind::PointerUp, p));
  } else if (in.pointerDown) {
    out.push_back(Pointer(Kind::PointerDown, p));
  } else if (in.pointerUp) {
    out.push_back(Pointer(Kind::PointerUp, p));
  } else if (p.x != position_.x || p.y != position_.y) {
    out.push_back(Pointer(Kind::PointerMove, p));
  }
  held_ = in.pointerHeld;
  position_ = p;
}

bool RecordingSession::Finish(std::string& error) {
  // Without an open file there is nothing to end, so this succeeds and leaves the press observer
  // alone.
  if (!writer_.open()) return true;
  Button::SetPressObserver(nullptr);
  return writer_.Finish(error);
}

}  // namespace marchline
