/*
 * Turns combat events into short-lived visual state. Report calls such as Hit or Burst add entries
 * to lists or restart them, Advance ages the entries and removes finished ones, and FlashOf, PopOf
 * and ShakeOffset convert the remaining ages into a brightness, a scale and a view offset. Flashes
 * and pops keep one entry per object; the other lists grow per event and are capped. Random
 * variation comes from a private noise state that each report advances as it needs.
 */
#include "platform/render/EffectFeed.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"

namespace engine {

namespace {
constexpr float kGravity = 14.0f;  // world units per second squared: pieces fall fast
constexpr float kBounce = 0.35f;   // share of the fall speed kept when a piece meets the ground
// Compared with a piece's position, not its lower face, so the height stays the same for every
// piece size.
constexpr float kPieceGround = 0.06f;
constexpr float kNumberAbove = 0.35f;  // world units over the struck object's top

// New entries are pushed at the back, so trimming the front removes the oldest: 50 entries with a
// cap of 48 lose the first two.
template <class T>
void Cap(std::vector<T>& list, size_t most) {
  if (list.size() > most)
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - most));
}

// Ages first and removes second, so a surviving entry has age < life and the fades computed from
// it stay within their range.
template <class T>
void Age(std::vector<T>& list, float dt, float life) {
  for (T& e : list) e.age += dt;
  std::erase_if(list, [life](const T& e) { return e.age >= life; });
}

/// The top of what `go` draws (its renderers' bounds), else two units over its position.
float TopOf(const GameObject& go) {
  float top = go.transform().position().y + 2.0f;
  bool any = false;
  for (const Renderer* r : go.GetComponentsInChildren<Renderer>()) {
    float y = r->bounds().max().y;
    // The first renderer replaces the fallback even when it is lower: at y 1 the fallback is 3,
    // but a lone renderer topping out at 1.5 gives 1.5.
    top = any ? std::max(top, y) : y;
    any = true;
  }
  return top;
}
}  // namespace

// Read here too, so that a Hit reported before the first Advance already follows the stored
// setting.
EffectFeed::EffectFeed(World& /*world*/) { ReadSettings(); }

EffectFeed* EffectFeed::Of(const World& world) { return world.FindSystem<EffectFeed>(); }

void EffectFeed::ReadSettings() {
  numbersOn_ = PlayerPrefs::GetInt(kDamageNumbersKey, 1) != 0;
  shakeOn_ = PlayerPrefs::GetInt(kScreenShakeKey, 1) != 0;
}

// Xorshift step: the state must never be zero, or it would stay zero. The low 24 bits fit a float
// exactly, so both 0 and 1 can come out.
float EffectFeed::Next() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_ & 0xffffffu) / static_cast<float>(0xffffff);
}

void EffectFeed::Hit(GameObject& struck, int damage, bool friendly) {
  auto it = std::find_if(flashes_.begin(), flashes_.end(),
                         [&](const Flash& f) { return f.object.get() == &struck; });
  if (it != flashes_.end())
    it->age = 0;
  else
    flashes_.push_back({Ref<GameObject>(&struck), 0});
  // The flash above has already started, so a hit without damage, or with numbers off, still
  // flashes.
  if (!numbersOn_ || damage <= 0) return;
  Vector3 p = struck.transform().position();
  // A little sideways scatter, so that quick hits on one target do not stack up.
  Vector3 at{p.x + (Next() - 0.5f) * 0.6f, TopOf(struck) + kNumberAbove, p.z};
  numbers_.push_back({at, damage, 0, friendly});
  Cap(numbers_, kMaxNumbers);
}

void EffectFeed::Shot(Vector3 at) {
  muzzles_.push_back({at, 0, Next() * 6.2832f});
  Cap(muzzles_, kMaxMuzzles);
}

void EffectFeed::Burst(Vector3 at, Color color, float size) {
  const Color dark = Color::Lerp(color, Color::black(), 0.55f);
  const Color ember{1.0f, 0.72f, 0.3f, 1};
  const int cubes = 9, sparks = 7;
  for (int i = 0; i < cubes + sparks; ++i) {
    // Indices 0 to 8 are cubes and 9 to 15 sparks; among the cubes, 2, 5 and 8 take the dark
    // colour.
    bool spark = i >= cubes;
    float angle = Next() * 6.2832f;
    float out = (spark ? 3.0f : 1.6f) + 2.2f * Next();
    Piece piece;
    piece.position = at + Vector3{0, (0.6f + 0.6f * Next()) * size, 0};
    // Speed grows with the square root of size while heights and edges grow linearly: size 4
    // doubles the speed. A negative size would give NaN here.
    piece.velocity = Vector3{std::cos(angle) * out, (spark ? 3.0f : 4.0f) + 3.0f * Next(),
                             std::sin(angle) * out} *
                     std::sqrt(size);
    piece.spin = {(Next() - 0.5f) * 16, (Next() - 0.5f) * 16, (Next() - 0.5f) * 16};
    piece.color = spark ? ember : (i % 3 == 2 ? dark : color);
    piece.size = (spark ? 0.09f : 0.13f + 0.08f * Next()) * size;
    piece.life = spark ? 0.3f + 0.15f * Next() : 0.8f + 0.35f * Next();
    piece.spark = spark;
    pieces_.push_back(piece);
  }
  Cap(pieces_, kMaxPieces);
}

void EffectFeed::Shake(float strength) { shake_ = std::clamp(shake_ + strength, 0.0f, 1.0f); }

void EffectFeed::Ingot(Vector3 at, GameObject& counter) {
  flights_.push_back({at, Ref<GameObject>(&counter), 0});
  Cap(flights_, kMaxFlights);
}

// Restarting an existing pop keeps one entry per counter, which is why pops_ needs no cap.
void EffectFeed::Counter(GameObject& counter) {
  for (Pop& p : pops_)
    if (p.counter.get() == &counter) {
      p.age = 0;
      return;
    }
  pops_.push_back({Ref<GameObject>(&counter), 0});
}

void EffectFeed::Advance(float dt) {
  // Comes before the numbers are handled, so switching them off clears those on screen in this
  // same call.
  ReadSettings();
  clock_ += dt;
  std::erase_if(flashes_, [](const Flash& f) { return !f.object; });
  Age(flashes_, dt, kFlashSeconds);
  Age(numbers_, dt, kNumberSeconds);
  if (!numbersOn_) numbers_.clear();
  Age(muzzles_, dt, kMuzzleSeconds);
  // Counter changes pops_ only, so this loop over flights_ stays valid. A landed flight is erased
  // right after by the same age test and so pops its counter once. Pops age later, so a new one
  // already receives this dt.
  for (Flight& f : flights_) {
    f.age += dt;
    // The counter pops as the ingot lands in it.
    if (f.age >= kFlightSeconds && f.counter) Counter(*f.counter);
  }
  std::erase_if(flights_, [](const Flight& f) { return f.age >= kFlightSeconds || !f.counter; });
  Age(pops_, dt, kPopSeconds);
  std::erase_if(pops_, [](const Pop& p) { return !p.counter; });
  for (Piece& p : pieces_) {
    p.age += dt;
    // Velocity changes before position, so the move uses the new speed.
    p.velocity.y -= kGravity * dt;
    p.position = p.position + p.velocity * dt;
    // Only falling pieces bounce; one already rising is left alone. A fall at 4 units per second
    // becomes a rise at 1.4, with sideways speed and spin halved.
    if (p.position.y < kPieceGround && p.velocity.y < 0) {
      p.position.y = kPieceGround;
      p.velocity = {p.velocity.x * 0.5f, -p.velocity.y * kBounce, p.velocity.z * 0.5f};
      p.spin = p.spin * 0.5f;
    }
  }
  std::erase_if(pieces_, [](const Piece& p) { return p.age >= p.life; });
  // Linear fade: from full strength, a dt of 0.1 leaves 0.75. It runs even when shaking is
  // switched off.
  shake_ = std::max(0.0f, shake_ - dt / kShakeSeconds);
}

void EffectFeed::BeforeSceneUnload() {
  flashes_.clear();
  numbers_.clear();
  muzzles_.clear();
  pieces_.clear();
  flights_.clear();
  pops_.clear();
  shake_ = 0;
}

// Fades linearly from 1: at age 0.03 of 0.12 the result is 0.75.
float EffectFeed::FlashOf(const GameObject& go) const {
  for (const Flash& f : flashes_)
    if (f.object.get() == &go) return 1.0f - f.age / kFlashSeconds;
  return 0;
}

// Half a sine wave: scale 1 at the start, 1.35 at age 0.125, and back to about 1 at the end.
float EffectFeed::PopOf(const GameObject& counter) const {
  for (const Pop& p : pops_)
    if (p.counter.get() == &counter) return 1.0f + 0.35f * std::sin(3.14159f * p.age / kPopSeconds);
  return 1;
}

Vector2 EffectFeed::ShakeOffset() const {
  if (!shakeOn_ || shake_ <= 0) return {};
  // Squared, so small knocks stay small; two unrelated wobbles, so it never looks like a swing.
  float a = shake_ * shake_ * kShakeAmplitude;
  return {a * std::sin(clock_ * 71.0f) * std::cos(clock_ * 23.0f),
          a * std::sin(clock_ * 59.0f + 1.3f)};
}

}  // namespace engine
