#pragma once
// PilotView: what the autopilot sees of the game in one frame, read from the world and the
// game's single instances. Reading only: nothing here changes the game or calls into it
// beyond const queries.
#include <optional>
#include <vector>

#include "platform/core/Vector.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine
class Level;
class Tower;

namespace marchline {

/// An upgrade pad of the base zone.
struct PilotPad {
  enum class Kind { Group, Gold, Hero };
  Kind kind = Kind::Group;
  engine::Vector3 position;
  const void* owner = nullptr;  // the group of a group pad: to tell which window shows it
};

/// The lists (hostiles, ingots, pads) are read from the world when first asked for, as most
/// frames need none of them: ask before the world changes (within the frame's decision).
struct PilotView {
  bool playing = false;  // a hero and a chain exist and the game state is Game
  // ---- the hero ----
  engine::Vector3 hero;
  int health = 0, maxHealth = 1;
  bool engaged = false;  // the hero has a target
  // ---- the zones ----
  std::optional<engine::Vector3> baseSpawn;  // the base zone's spawn point
  float reach = 0;                       // how far ahead the hero's sensor sees (its gun's range)
  std::optional<engine::Vector3> tower;  // the hostile zone's enemy tower, while standing
  float towerSense = 0;                  // radius within which the tower sees the hero (0: unknown)
  float towerBody = 0;                   // radius of the tower's own body
  /// Hostile combatants other than the tower: the zone's own, then units on the field.
  const std::vector<engine::Vector3>& hostiles() const;
  std::optional<engine::Vector3> flag;  // its flag, once the tower has fallen and until taken
  bool flagTaken = false;               // the flag animation runs
  bool zoneWon = false;                 // the hostile zone's tower fell and ...
  /// Bridge axis points between zones in chain order (x of the bridge, z of its two ends).
  struct Bridge {
    float x = 0, zFrom = 0, zTo = 0;
  };
  std::vector<Bridge> bridges;
  /// The base zone's pads whose next purchase is affordable now, in the order of a search of
  /// the zone's active objects: group pads, then gold, then hero.
  const std::vector<PilotPad>& pads() const;
  /// Gold ingots lying on the field.
  const std::vector<engine::Vector3>& ingots() const;
  // ---- the windows: the button to press, when one is up ----
  engine::Button* bonusChoice = nullptr;  // an offer of the open bonus window
  engine::Button* restart = nullptr;      // the fail window's restart
  engine::Button* winContinue = nullptr;  // the win popup's continue, once shown
  bool winPopupOpen = false;
  engine::Button* rateUsClose = nullptr;  // the rate-us prompt's close
  engine::Button* offerClose = nullptr;   // the rewarded unit offer's close (no videos)
  engine::Button* buy = nullptr;          // buy in the open pad window, when affordable
  const void* shownGroup = nullptr;       // the group the group window shows
  bool padWindowOpen = false;
  bool failOpen = false;
  bool advertShowing = false;  // an advert covers the screen: a press there is the advert's
  bool chainWrapped = false;   // the zone just won wrapped the chain (the scene reloads next)
  int levelsFinished = 0;
  int money = 0, gems = 0;

 private:
  friend PilotView ReadPilotView(engine::World& world);
  void ReadRoots() const;

  engine::World* world_ = nullptr;
  const Level* shop_ = nullptr;     // the base zone, while friendly
  const Level* hostile_ = nullptr;  // the hostile zone, while shown and hostile
  const Tower* tower_ = nullptr;    // its tower, left out of its hostiles
  // Read on first use.
  mutable std::optional<std::vector<PilotPad>> pads_;
  mutable std::optional<std::vector<engine::Vector3>> hostiles_;
  mutable bool rootsRead_ = false;
  mutable std::vector<engine::Vector3> ingots_, fieldHostiles_;
};

/// Reads the view of `world` (the current one) as it stands between two frames.
PilotView ReadPilotView(engine::World& world);

}  // namespace marchline
