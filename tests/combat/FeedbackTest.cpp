// Combat feedback: what a fight reports to the window's effect feed, how the effects age, and
// the two stored settings that switch the numbers and the shake off. The feed is the
// window's; headless worlds have none.
#include "combat/Arena.h"
#include "platform/render/EffectFeed.h"
#include "platform/storage/PlayerPrefs.h"

using combattest::Arena;
using engine::EffectFeed;
using engine::PlayerPrefs;

namespace {
// Two clocks run side by side here: Frames() and Seconds() play the fight in the world, while
// Drawn() ages the effects by advancing the feed alone. A test that wants effects must call Feed()
// first, since asking for the system is what creates it and hits before that leave no trace. The
// number and shake switches come from stored preferences, which are cleared around each test so
// that both start switched on.
class Feedback : public Arena {
 protected:
  void SetUp() override {
    PlayerPrefs::Reset();
    Arena::SetUp();
  }
  void TearDown() override { PlayerPrefs::Reset(); }
  /// The feed, as the window's presenter makes it.
  EffectFeed& Feed() { return world.System<EffectFeed>(); }
  /// The presenter's frames: `seconds` of real time in steps of a sixtieth.
  void Drawn(EffectFeed& fx, float seconds) {
    for (int i = 0; i < support::FramesIn(seconds, support::kFrameTime); ++i)
      fx.Advance(support::kFrameTime);
  }
};
}  // namespace

TEST_F(Feedback, HeadlessAFightMakesNoFeed) {
  auto& shooter = Combatant("shooter", false, {});
  auto& foe = Combatant("foe", true, {0, 0, 4}, 4);
  // Two damage against four health takes two hits, so the gun has to reload and fire again within
  // the time given.
  Gun(shooter, BulletTemplate(), 0.2f, 2);
  engine::Ref<Target> foeRef = &foe;
  Frames(1);
  shooter.changeTarget.Invoke(&foe);
  Seconds(1.5f);
  ASSERT_FALSE(foeRef) << "shot, hit and killed";
  // Of() only looks the feed up, whereas Feed() would create it and defeat the check.
  EXPECT_EQ(EffectFeed::Of(world), nullptr);
}

TEST_F(Feedback, AHitFlashesTheStruckCombatantAndRaisesItsDamageOverIt) {
  EffectFeed& fx = Feed();
  auto& foe = Combatant("foe", true, {3, 0, 4}, 10);
  auto& friendUnit = Combatant("friend", false, {-3, 0, 0}, 10);
  Frames(1);
  foe.TakeDamageIn(nullptr, 3);
  friendUnit.TakeDamageIn(nullptr, 2);
  EXPECT_FLOAT_EQ(fx.FlashOf(foe.gameObject()), 1.0f);
  ASSERT_EQ(fx.numbers().size(), 2u);
  const auto& n = fx.numbers().front();
  EXPECT_EQ(n.damage, 3);
  EXPECT_FALSE(n.friendly);
  EXPECT_TRUE(fx.numbers().back().friendly);
  // The number may be shifted sideways by about 0.3, but must match the combatant's z exactly.
  EXPECT_NEAR(n.at.x, 3, 0.31f);
  EXPECT_FLOAT_EQ(n.at.z, 4);
  EXPECT_GT(n.at.y, 0) << "over the combatant";

  Drawn(fx, EffectFeed::kFlashSeconds / 2);
  float half = fx.FlashOf(foe.gameObject());
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  // Together with the half before, one and a half flash times have passed, so the flash is over
  // while both numbers remain.
  Drawn(fx, EffectFeed::kFlashSeconds);
  EXPECT_EQ(fx.FlashOf(foe.gameObject()), 0.0f);
  EXPECT_EQ(fx.numbers().size(), 2u) << "numbers outlast the flash";
  Drawn(fx, EffectFeed::kNumberSeconds);
  EXPECT_TRUE(fx.numbers().empty());
}

TEST_F(Feedback, ShotsFlashAtTheMuzzleAndADeathBurstsIntoPiecesThatFallAndSettle) {
  EffectFeed& fx = Feed();
  auto& shooter = Combatant("shooter", false, {});
  auto& foe = Combatant("foe", true, {0, 0, 4}, 2);
  engine::Ref<Target> foeRef = &foe;  // the killed foe is destroyed: read it only through this
  // Damage equals the foe's health, so one hit kills, and the cooldown of 1 keeps a second shot
  // out of the 0.4 s that follow.
  Gun(shooter, BulletTemplate(), 1, 2);
  Frames(1);
  shooter.changeTarget.Invoke(&foe);
  Frames(1);
  ASSERT_EQ(fx.muzzles().size(), 1u);
  EXPECT_FLOAT_EQ(fx.muzzles().front().at.z, 0);
  Seconds(0.4f);
  // Either sign of death will do: the foe may already be gone, or still exist with no health left.
  ASSERT_TRUE(!foeRef || foeRef->Health <= 0) << "killed";
  ASSERT_FALSE(fx.pieces().empty()) << "the killing hit bursts the combatant";
  float highest = 0;
  // The pieces are looked at after 0.25 s for their height, after 0.75 s for the ground and after
  // 1.75 s, when they have to be gone.
  Drawn(fx, 0.25f);
  for (const auto& p : fx.pieces()) highest = std::max(highest, p.position.y);
  EXPECT_GT(highest, 0.5f) << "thrown up";
  Drawn(fx, 0.5f);
  for (const auto& p : fx.pieces()) EXPECT_GE(p.position.y, 0.0f) << "never through the ground";
  Drawn(fx, 1.0f);
  EXPECT_TRUE(fx.pieces().empty());
  EXPECT_TRUE(fx.muzzles().empty());
}

TEST_F(Feedback, AnIngotPopsItsCounterWhenItLandsAndAChangedCounterPopsAtOnce) {
  EffectFeed& fx = Feed();
  auto& money = world.CreateGameObject("Money");
  auto& gems = world.CreateGameObject("Gems");
  fx.Ingot({1, 0, 1}, money);
  fx.Counter(gems);
  Drawn(fx, EffectFeed::kPopSeconds / 2);
  // A factor of 1 means no pop. The money counter waits for its ingot, while the gem counter,
  // changed directly, is already enlarged.
  EXPECT_EQ(fx.PopOf(money), 1.0f) << "still flying";
  EXPECT_GT(fx.PopOf(gems), 1.2f);
  ASSERT_EQ(fx.flights().size(), 1u);
  // The ingot has now been down for half a pop time, so the money counter is still enlarged while
  // the gem counter has finished.
  Drawn(fx, EffectFeed::kFlightSeconds);
  EXPECT_TRUE(fx.flights().empty());
  EXPECT_GT(fx.PopOf(money), 1.0f) << "landed";
  EXPECT_EQ(fx.PopOf(gems), 1.0f);
  Drawn(fx, EffectFeed::kPopSeconds);
  EXPECT_EQ(fx.PopOf(money), 1.0f);
}

// "DamageNumbers" and "ScreenShake": 1 or missing is on, 0 is off; read at every drawn frame.
TEST_F(Feedback, TheStoredSettingsSwitchTheNumbersAndTheShakeOff) {
  struct Case {
    const char* name;
    int numbers, shake;  // -1: not stored
    bool numbersOn, shakeOn;
  };
  const Case cases[] = {{"missing", -1, -1, true, true},
                        {"both on", 1, 1, true, true},
                        {"numbers off", 0, 1, false, true},
                        {"shake off", 1, 0, true, false},
                        {"both off", 0, 0, false, false}};
  // With 1000 health the foe survives the hits of all cases, so no death adds effects of its own.
  auto& foe = Combatant("foe", true, {0, 0, 4}, 1000);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    EffectFeed& fx = Feed();
    Drawn(fx, 2);  // the effects of the case before are gone
    if (c.numbers >= 0) PlayerPrefs::SetInt("DamageNumbers", c.numbers);
    if (c.shake >= 0) PlayerPrefs::SetInt("ScreenShake", c.shake);
    // A step of zero length makes the feed read the settings just stored without ageing anything,
    // so the hit below already falls under them.
    fx.Advance(0);
    foe.TakeDamageIn(nullptr, 5);
    fx.Shake(1);
    fx.Advance(support::kFrameTime);
    EXPECT_EQ(fx.numbersOn(), c.numbersOn);
    EXPECT_EQ(fx.numbers().size(), c.numbersOn ? 1u : 0u);
    EXPECT_GT(fx.FlashOf(foe.gameObject()), 0) << "the flash stays either way";
    engine::Vector2 shake = fx.ShakeOffset();
    EXPECT_EQ(shake.x != 0 || shake.y != 0, c.shakeOn);
  }
  // Switched off while a number floats: it goes at the next drawn frame.
  PlayerPrefs::SetInt("DamageNumbers", 1);
  EffectFeed& fx = Feed();
  fx.Advance(0);
  foe.TakeDamageIn(nullptr, 5);
  ASSERT_EQ(fx.numbers().size(), 1u);
  PlayerPrefs::SetInt("DamageNumbers", 0);
  // The stored value alone changes nothing on screen; the number goes when this frame reads it.
  fx.Advance(support::kFrameTime);
  EXPECT_TRUE(fx.numbers().empty());
}

TEST_F(Feedback, TheShakeFadesOutAndASceneUnloadDropsEveryEffect) {
  EffectFeed& fx = Feed();
  auto& foe = Combatant("foe", true, {0, 0, 4}, 1000);
  Frames(1);
  fx.Shake(0.4f);
  fx.Advance(support::kFrameTime);
  engine::Vector2 early = fx.ShakeOffset();
  // The shake grows with the square of its strength: 0.4 × 0.4 = 0.16 of the full amplitude is the
  // most either axis may move.
  EXPECT_LE(std::max(std::abs(early.x), std::abs(early.y)), EffectFeed::kShakeAmplitude * 0.16f)
      << "small knocks stay small";
  Drawn(fx, EffectFeed::kShakeSeconds);
  EXPECT_EQ(fx.ShakeOffset().x, 0.0f);
  EXPECT_EQ(fx.ShakeOffset().y, 0.0f);
  // The hit supplies a number and a flash, and the next two calls add pieces and a muzzle flash,
  // so each list checked below has had something to drop.
  foe.TakeDamageIn(nullptr, 1);
  fx.Burst({}, engine::Color::red());
  fx.Shot({});
  fx.BeforeSceneUnload();
  EXPECT_TRUE(fx.numbers().empty() && fx.pieces().empty() && fx.muzzles().empty() &&
              fx.flashes().empty());
}
