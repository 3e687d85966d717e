#include "app/Autopilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/ui/Button.h"

namespace marchline {

using engine::Vector2;
using engine::Vector3;

namespace {
// Frames between two presses: a finger's tap rate, and time for a window to settle.
constexpr long long kClickGap = 6;
// Health share below which the hero falls back to heal, and the share that sends it out.
constexpr float kRetreatBelow = 0.45f, kHealedAt = 0.95f;
// Distance from the base spawn within which the hero counts as at home (shopping is cheap).
constexpr float kHomeRadius = 16;
// Seconds between shopping trips from home, between trips from afield, and the longest trip.
constexpr double kShopRest = 10, kShopEvery = 45, kShopTrip = 30;
// Ingots this near the hero are picked up, unless they lie this near the enemy tower.
constexpr float kIngotReach = 6, kTowerShy = 6;
// Seconds of one ingot hunt before the ingots are left alone for as long.
constexpr double kIngotChase = 5;
// Seconds standing on an untaken flag before stepping out to enter it anew.
constexpr double kFlagPatience = 1;
// Hostiles this near are gone for before the tower; a fight is joined at this share of the
// gun's range.
constexpr float kEngageRange = 10, kCloseIn = 0.7f;
// The hero's sensor box reaches this share of the gun's range ahead; the hero's body radius;
// the margin kept on either side of the tower's sight.
constexpr float kSensorDepth = 0.95f, kHeroBody = 0.45f, kSightMargin = 0.6f;
// Seconds at the standoff spot without a target before closing in for a while instead.
constexpr double kStandoffPatience = 3;
// Within this distance of the spawn point the hero counts as healing at home.
constexpr float kHomeSpot = 2.5f;
// Stuck check: frames between checks, the least progress, frames spent turned aside.
constexpr long long kStuckFrames = 45, kAsideFrames = 30;
constexpr float kLeastProgress = 0.4f;
// An arrival distance that any spot meets: the hero stands where it is.
constexpr float kStand = 1e9f;

float FlatDistance(Vector3 a, Vector3 b) { return engine::Mathf::Hypot(a.x - b.x, a.z - b.z); }
}  // namespace

Autopilot::Autopilot(std::ostream& out, double dt, int zoneGoal)
    : out_(out), dt_(dt), zoneGoal_(zoneGoal) {}

std::vector<ScriptEvent> Autopilot::Decide(engine::World& world, long long frame) {
  frame_ = frame;
  std::vector<ScriptEvent> events;
  if (finished_) return events;
  PilotView v = ReadPilotView(world);
  money_ = v.money;
  gems_ = v.gems;
  Report(v);
  // An advert takes every press until it closes: the finger waits off the screen.
  if (v.advertShowing)
    stick_.Lift(events);
  else if (!Windows(world, v, events))
    Play(v, events);
  for (auto& e : events) e.frame = frame;
  return events;
}

void Autopilot::Play(const PilotView& v, std::vector<ScriptEvent>& out) {
  if (!v.playing) {
    stick_.Lift(out);
    return;
  }
  auto goal = Choose(v);
  if (frame_ % 60 == 0)
    engine::Log::Debug("autopilot: {:.0f} s, hero ({:.1f}, {:.1f}) {}/{}, {} ({:.1f}, {:.1f})",
                       Now(), v.hero.x, v.hero.z, v.health, v.maxHealth, goal ? goal->why : "stand",
                       goal ? goal->at.x : v.hero.x, goal ? goal->at.z : v.hero.z);
  if (goal)
    Walk(v, *goal, out);
  else
    stick_.Lift(out);
}

void Autopilot::Report(const PilotView& v) {
  if (!v.winPopupOpen) {
    popupSeen_ = false;
    return;
  }
  if (popupSeen_) return;
  popupSeen_ = true;
  wrapped_ = v.chainWrapped;
  ++zonesWon_;
  out_ << fmt::format("zone {} won at {:.1f} s: money {}, gems {}, failures {}\n", v.levelsFinished,
                      Now(), v.money, v.gems, failures_);
  out_.flush();
}

bool Autopilot::Windows(engine::World& world, const PilotView& v, std::vector<ScriptEvent>& out) {
  engine::Button* press = v.bonusChoice   ? v.bonusChoice
                          : v.restart     ? v.restart
                          : v.winContinue ? v.winContinue
                          : v.rateUsClose ? v.rateUsClose
                          : v.offerClose  ? v.offerClose
                          : v.playing     ? v.buy
                                          : nullptr;
  if (!press) {
    if (v.failOpen || v.winPopupOpen) stick_.Lift(out);  // waiting for a button to show
    return v.failOpen || v.winPopupOpen;
  }
  // A tap needs the finger off the joystick first.
  if (stick_.held()) {
    stick_.Lift(out);
    return true;
  }
  if (frame_ - lastClick_ < kClickGap) return true;
  lastClick_ = frame_;
  if (press == v.restart) ++failures_;
  if (press == v.winContinue && (wrapped_ || (zoneGoal_ > 0 && zonesWon_ >= zoneGoal_)))
    finished_ = true;
  Click(world, *press, out);
  return true;
}

void Autopilot::Click(engine::World& world, engine::Button& button, std::vector<ScriptEvent>& out) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Click;
  e.text = engine::ObjectPath::Of(button.gameObject());
  // The press goes by path, as a recorded script would make it: two objects of one path
  // would press the first.
  if (engine::ObjectPath::Resolve(e.text, nullptr, world.roots(), nullptr) !=
          &button.gameObject() &&
      warnedPath_ != e.text) {
    warnedPath_ = e.text;
    engine::Log::Warn("autopilot: the path {} leads to another object first", e.text);
  }
  out.push_back(std::move(e));
}

std::optional<Autopilot::Goal> Autopilot::Choose(const PilotView& v) {
  float share = static_cast<float>(v.health) / static_cast<float>(v.maxHealth);
  if (share < kRetreatBelow) retreating_ = true;
  if (share >= kHealedAt) retreating_ = false;
  if (v.flag || v.flagTaken) return FlagGoal(v);
  if (auto shop = ShopGoal(v)) return shop;
  if (retreating_ && v.baseSpawn) {
    // At home it heals, turned towards whatever comes for it.
    if (FlatDistance(v.hero, *v.baseSpawn) > kHomeSpot) return Goal{*v.baseSpawn, 0.5f, "heal"};
    if (v.engaged) return std::nullopt;
    if (auto near = NearestHostile(v, v.reach)) return near;
    return Goal{*v.baseSpawn, 0.5f, "heal"};
  }
  if (share > 0.5f)
    if (auto ingot = IngotGoal(v)) return ingot;
  return FightGoal(v);
}

std::optional<Autopilot::Goal> Autopilot::FlagGoal(const PilotView& v) {
  if (!v.flag) return std::nullopt;  // taken: stand while it goes up
  float d = FlatDistance(v.hero, *v.flag);
  if (leavingFlag_) {
    if (d > 6) leavingFlag_ = false;
    return Goal{*v.flag - Vector3(0, 0, 8), 0.2f, "out of the flag"};
  }
  if (d < 1.5f) {
    if (nearFlagSince_ < 0) nearFlagSince_ = Now();
    if (Now() - nearFlagSince_ > kFlagPatience) {
      leavingFlag_ = true;
      nearFlagSince_ = -1;
    }
  } else {
    nearFlagSince_ = -1;
  }
  return Goal{*v.flag, 0.1f, "flag"};
}

std::optional<Autopilot::Goal> Autopilot::ShopGoal(const PilotView& v) {
  const PilotPad* best = nullptr;
  for (const PilotPad& pad : v.pads())
    if (!best || FlatDistance(v.hero, pad.position) < FlatDistance(v.hero, best->position))
      best = &pad;
  if (!best) {
    if (shopping_) lastShop_ = Now();
    shopping_ = false;
    return std::nullopt;
  }
  bool home = v.baseSpawn && FlatDistance(v.hero, *v.baseSpawn) < kHomeRadius;
  double since = Now() - lastShop_;
  if (!shopping_ && ((since > kShopRest && (home || retreating_)) || since > kShopEvery)) {
    shopping_ = true;
    shopSince_ = Now();
  }
  if (shopping_ && Now() - shopSince_ > kShopTrip) {  // a pad it cannot reach: later
    shopping_ = false;
    lastShop_ = Now();
  }
  if (!shopping_) return std::nullopt;
  bool there = v.padWindowOpen && FlatDistance(v.hero, best->position) < 1.5f &&
               (best->kind != PilotPad::Kind::Group || v.shownGroup == best->owner);
  if (there) return Goal{v.hero, kStand, "buy"};  // the buy button is pressed above
  return Goal{best->position, 0.1f, "shop"};
}

std::optional<Autopilot::Goal> Autopilot::IngotGoal(const PilotView& v) {
  if (Now() < ingotsAgainAt_) return std::nullopt;
  const Vector3* best = nullptr;
  for (const Vector3& ingot : v.ingots()) {
    float d = FlatDistance(v.hero, ingot);
    if (d > kIngotReach || std::abs(ingot.y - v.hero.y) > 2) continue;
    if (v.tower && FlatDistance(ingot, *v.tower) < kTowerShy) continue;
    if (!best || d < FlatDistance(v.hero, *best)) best = &ingot;
  }
  if (!best) {
    chasingSince_ = -1;
    return std::nullopt;
  }
  if (chasingSince_ < 0) chasingSince_ = Now();
  if (Now() - chasingSince_ > kIngotChase) {
    chasingSince_ = -1;
    ingotsAgainAt_ = Now() + kIngotChase;
    return std::nullopt;
  }
  return Goal{*best, 0.05f, "ingot"};
}

std::optional<Autopilot::Goal> Autopilot::FightGoal(const PilotView& v) {
  // A hero with a target stands and shoots; the army around it does the rest.
  if (v.engaged) return std::nullopt;
  if (auto near = NearestHostile(v, std::max(v.reach, kEngageRange))) return near;
  if (!v.tower) return std::nullopt;
  // Out of the tower's sight but with the tower in the hero's, when the guns allow it.
  float standoff = v.towerSense + kHeroBody + kSightMargin;
  bool outranges =
      v.towerSense > 0 && standoff < kSensorDepth * v.reach + v.towerBody - kSightMargin;
  if (outranges && Now() - standoffSince_ < kStandoffPatience) {
    Vector3 away = v.hero - *v.tower;
    away.y = 0;
    away = away.sqrMagnitude() > 1e-6f ? away.normalized() : Vector3(0, 0, -1);
    Vector3 spot = *v.tower + away * standoff;
    if (FlatDistance(v.hero, spot) > 0.5f) standoffSince_ = Now();
    return Goal{spot, 0.3f, "tower standoff"};
  }
  if (Now() - standoffSince_ > 2 * kStandoffPatience) standoffSince_ = Now();
  return Goal{*v.tower, kCloseIn * v.reach, "tower"};
}

std::optional<Autopilot::Goal> Autopilot::NearestHostile(const PilotView& v, float within) const {
  const Vector3* best = nullptr;
  for (const Vector3& h : v.hostiles())
    if (FlatDistance(v.hero, h) < within &&
        (!best || FlatDistance(v.hero, h) < FlatDistance(v.hero, *best)))
      best = &h;
  if (!best) return std::nullopt;
  return Goal{*best, kCloseIn * v.reach, "hostile"};
}

void Autopilot::Walk(const PilotView& v, const Goal& goal, std::vector<ScriptEvent>& out) {
  if (FlatDistance(v.hero, goal.at) < goal.arrive) {
    stick_.Lift(out);
    return;
  }
  Vector3 to = Waypoint(v, goal.at);
  Vector2 dir{to.x - v.hero.x, to.z - v.hero.z};
  stick_.Steer(Unstuck(v, dir), out);
}

Vector3 Autopilot::Waypoint(const PilotView& v, Vector3 to) const {
  // Zones meet only over bridges: cross the first one between the hero and the goal.
  float sign = to.z > v.hero.z ? 1.f : -1.f;
  const PilotView::Bridge* next = nullptr;
  for (const auto& b : v.bridges) {
    float mid = (b.zFrom + b.zTo) / 2;
    bool between =
        sign > 0 ? (b.zTo > v.hero.z && b.zFrom < to.z) : (b.zFrom < v.hero.z && b.zTo > to.z);
    if (!between) continue;
    if (!next || std::abs(mid - v.hero.z) < std::abs((next->zFrom + next->zTo) / 2 - v.hero.z))
      next = &b;
  }
  if (!next) return to;
  float nearEnd = sign > 0 ? next->zFrom : next->zTo;
  float farEnd = sign > 0 ? next->zTo : next->zFrom;
  bool onBridge = v.hero.z >= next->zFrom && v.hero.z <= next->zTo;
  if (!onBridge && std::abs(v.hero.x - next->x) > 0.6f)
    return Vector3(next->x, 0, nearEnd - sign * 1.0f);
  return Vector3(next->x, 0, farEnd + sign * 1.5f);
}

Vector2 Autopilot::Unstuck(const PilotView& v, Vector2 dir) {
  if (frame_ < asideUntil_) {
    Vector2 side{-dir.y * static_cast<float>(asideSide_), dir.x * static_cast<float>(asideSide_)};
    return {side.x + dir.x * 0.3f, side.y + dir.y * 0.3f};
  }
  if (frame_ - checkpointFrame_ >= kStuckFrames) {
    if (stick_.held() && FlatDistance(v.hero, checkpoint_) < kLeastProgress) {
      asideUntil_ = frame_ + kAsideFrames;
      asideSide_ = -asideSide_;
    }
    checkpoint_ = v.hero;
    checkpointFrame_ = frame_;
  }
  return dir;
}

void Autopilot::PrintSummary(long long frames) {
  out_ << fmt::format(
      "autopilot: {} zones won in {:.1f} s of game time, money {}, gems {}, failures {}\n",
      zonesWon_, static_cast<double>(frames) * dt_, money_, gems_, failures_);
  out_.flush();
}

}  // namespace marchline
