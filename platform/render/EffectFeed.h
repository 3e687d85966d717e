#pragma once
// EffectFeed: combat feedback that only the window shows: hit flashes, floating damage
// numbers, muzzle flashes, bursts of pieces, ingots flying to a counter, counter pops and
// screen shake. Game code reports what happened; the window's presenter ages the effects once
// per drawn frame and draws them (platform/backend/EffectDrawer.h).
//
// Nothing here is part of the scene: the feed is a world system outside the state hash, it
// never reads or advances the game's random generator, and it changes no object. Headless
// worlds have no feed (the presenter makes it), so reporting costs one system lookup there:
//   if (auto* fx = engine::EffectFeed::Of(world())) fx->Hit(gameObject(), damage);
//
// Stored settings read (ints, 1 = on, the default when missing; 0 = off): "DamageNumbers"
// (floating numbers) and "ScreenShake". They are read when the feed is made and at every
// Advance, so an options screen that writes them takes effect on the next drawn frame.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldSystem.h"

namespace engine {

class GameObject;
class World;

class EffectFeed : public WorldSystem {
 public:
  static constexpr const char* kDamageNumbersKey = "DamageNumbers";
  static constexpr const char* kScreenShakeKey = "ScreenShake";

  // Lifetimes, seconds of real time.
  static constexpr float kFlashSeconds = 0.12f;
  static constexpr float kNumberSeconds = 0.8f;
  static constexpr float kMuzzleSeconds = 0.08f;
  static constexpr float kFlightSeconds = 0.55f;
  static constexpr float kPopSeconds = 0.25f;
  /// Shake fades from full strength to none over this many seconds.
  static constexpr float kShakeSeconds = 0.4f;
  /// World units the view moves at full shake.
  static constexpr float kShakeAmplitude = 0.22f;
  /// Caps that keep a huge fight's feedback bounded (the oldest effect goes first).
  static constexpr size_t kMaxNumbers = 48, kMaxPieces = 320, kMaxMuzzles = 64, kMaxFlights = 24;

  explicit EffectFeed(World& world);

  /// The feed of `world`, or null when nothing draws effects (headless runs, tests).
  static EffectFeed* Of(const World& world);

  // ---- What happened (game code, at any point of the frame) ----
  /// `struck` lost `damage` health: it flashes, and a number rises over it (reddish over
  /// the player's side, `friendly`, pale gold over the foe).
  void Hit(GameObject& struck, int damage, bool friendly);
  /// A shot left the muzzle at `at` (world units).
  void Shot(Vector3 at);
  /// A combatant died at `at`: pieces in `color` (and a few darker ones) burst and fall;
  /// `size` scales the burst (1: a soldier).
  void Burst(Vector3 at, Color color, float size = 1);
  /// An explosion or a heavy blow: the view shakes with `strength` 0..1 (added up to 1).
  void Shake(float strength);
  /// An ingot was picked up at `at`: it flies to the counter `counter` (the text object
  /// the interface shows the money in), which pops when it arrives.
  void Ingot(Vector3 at, GameObject& counter);
  /// The counter text `counter` shows a new value: it pops.
  void Counter(GameObject& counter);

  // ---- The presenter ----
  /// Ages every effect by `dt` real seconds, drops the finished ones and reads the settings.
  /// Once per drawn frame, before drawing.
  void Advance(float dt);
  /// Drops every effect (a scene reload leaves nothing of the old scene on screen).
  void BeforeSceneUnload() override;

  bool numbersOn() const { return numbersOn_; }
  bool shakeOn() const { return shakeOn_; }

  // ---- What is drawn now ----
  struct Flash {
    Ref<GameObject> object;
    float age = 0;
  };
  struct Number {
    Vector3 at;  // where it started, above the struck object
    int damage = 0;
    float age = 0;
    bool friendly = false;
  };
  struct Muzzle {
    Vector3 at;
    float age = 0;
    float turn = 0;  // radians: each flash is turned differently
  };
  struct Piece {
    Vector3 position, velocity;
    Vector3 spin;  // radians per second about x, y, z
    Color color;
    float size = 0.12f;  // edge, world units
    float age = 0, life = 1;
    bool spark = false;  // a short-lived glowing fleck instead of a lit cube
  };
  struct Flight {
    Vector3 from;
    Ref<GameObject> counter;
    float age = 0;
  };
  struct Pop {
    Ref<GameObject> counter;
    float age = 0;
  };
  const std::vector<Flash>& flashes() const { return flashes_; }
  const std::vector<Number>& numbers() const { return numbers_; }
  const std::vector<Muzzle>& muzzles() const { return muzzles_; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  const std::vector<Flight>& flights() const { return flights_; }

  /// 0..1: how bright `go`'s hit flash is now (0 when it is not flashing).
  float FlashOf(const GameObject& go) const;
  /// The scale its pop gives the counter `counter` now (1 when it is not popping).
  float PopOf(const GameObject& counter) const;
  /// World units to move the drawn view by now, along the camera's right and up (zero when
  /// nothing shakes or the setting is off).
  Vector2 ShakeOffset() const;
  /// Seconds since the feed was made (effects that wobble read it).
  float clock() const { return clock_; }

 private:
  void ReadSettings();
  /// A repeatable number in 0..1 of the feed's own (never the game's generator).
  float Next();

  std::vector<Flash> flashes_;
  std::vector<Number> numbers_;
  std::vector<Muzzle> muzzles_;
  std::vector<Piece> pieces_;
  std::vector<Flight> flights_;
  std::vector<Pop> pops_;
  float shake_ = 0;  // 0..1, fading
  float clock_ = 0;
  uint32_t noise_ = 0x9e3779b9u;
  bool numbersOn_ = true, shakeOn_ = true;
};

}  // namespace engine
