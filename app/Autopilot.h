#pragma once
// Autopilot: plays the zone game through a player's input alone. Each frame it reads the
// world (PilotView.h) and answers with the events a player would make before that frame:
// joystick drags (PilotStick.h) and presses of shown, interactable buttons, given by object
// path like a script's "click". It walks the hero with the army towards the enemy tower,
// falls back to the base to heal, picks up ingots near it, takes the flag once the tower is
// down, buys group, gold and hero upgrades on the base zone's pads when it can afford them,
// takes a bonus, continues from the win popup and restarts after a failure. It watches no
// videos: it closes the rate-us prompt and the rewarded unit's offer, and never presses a
// rewarded button. While an advert shows it lifts its finger and waits, as a press there
// would be the advert's.
//
// It keeps no randomness and reads no clock: the same world gives the same events, so a run
// repeats exactly and a recording of its events replays without it.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/PilotStick.h"
#include "app/PilotView.h"
#include "app/Script.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace marchline {

class Autopilot {
 public:
  /// `out` gets one line per zone won and the summary; `dt` is the runner's frame time;
  /// `zoneGoal` > 0 finishes after that many wins.
  Autopilot(std::ostream& out, double dt, int zoneGoal = -1);

  /// The events to apply before frame `frame` is ticked.
  std::vector<ScriptEvent> Decide(engine::World& world, long long frame);
  /// The chain is finished (its last zone won and continued) or the zone goal is reached.
  bool finished() const { return finished_; }
  int zonesWon() const { return zonesWon_; }
  int failures() const { return failures_; }
  /// "autopilot: N zones won in T s of game time, money M, gems G, failures F".
  void PrintSummary(long long frames);

 private:
  struct Goal {
    engine::Vector3 at;
    float arrive = 0.4f;   // close enough: stand
    const char* why = "";  // for the debug log
  };
  /// Presses the button a shown window waits for; true while a window has the player.
  bool Windows(engine::World& world, const PilotView& v, std::vector<ScriptEvent>& out);
  /// Walks the hero towards its current goal, or stands.
  void Play(const PilotView& v, std::vector<ScriptEvent>& out);
  void Report(const PilotView& v);
  void Click(engine::World& world, engine::Button& button, std::vector<ScriptEvent>& out);
  std::optional<Goal> Choose(const PilotView& v);
  std::optional<Goal> FlagGoal(const PilotView& v);
  std::optional<Goal> ShopGoal(const PilotView& v);
  std::optional<Goal> IngotGoal(const PilotView& v);
  std::optional<Goal> FightGoal(const PilotView& v);
  std::optional<Goal> NearestHostile(const PilotView& v, float within) const;
  void Walk(const PilotView& v, const Goal& goal, std::vector<ScriptEvent>& out);
  engine::Vector3 Waypoint(const PilotView& v, engine::Vector3 to) const;
  engine::Vector2 Unstuck(const PilotView& v, engine::Vector2 dir);
  double Now() const { return static_cast<double>(frame_) * dt_; }

  std::ostream& out_;
  double dt_;
  int zoneGoal_;
  long long frame_ = 0;
  PilotStick stick_;
  long long lastClick_ = -1000;
  bool popupSeen_ = false;
  bool wrapped_ = false;
  bool finished_ = false;
  int zonesWon_ = 0;
  int failures_ = 0;
  int money_ = 0, gems_ = 0;
  bool retreating_ = false;
  double standoffSince_ = 0;  // last time the hero was away from the standoff spot
  // Ingots that keep escaping (rolling, pushed along) are given up for a while.
  double chasingSince_ = -1;
  double ingotsAgainAt_ = -1;
  bool shopping_ = false;
  double lastShop_ = -1e9;
  double shopSince_ = 0;
  // Re-entering the flag: a hero already inside when the tower fell must step out first.
  double nearFlagSince_ = -1;
  bool leavingFlag_ = false;
  // Stuck: little progress while walking turns the hero aside for a moment.
  engine::Vector3 checkpoint_;
  long long checkpointFrame_ = 0;
  long long asideUntil_ = -1;
  int asideSide_ = 1;
  std::string warnedPath_;
};

}  // namespace marchline
