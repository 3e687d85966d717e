#pragma once
// AnimatorController: the state machine an Animator runs, as an asset shared by many animators.
// States, trigger transitions and each state's motion: the clip it plays, at what speed, and
// optionally a second clip blended in by a float parameter. Headless and window builds run
// the same machine and sample the same clips.
//
// assets.json "animators": {"Chest": {"states": ["Close", "Open"], "default": "Close",
//   "transitions": [{"from": "Close", "to": "Open", "trigger": "Open"},
//                   {"from": "Any", "to": "Close", "trigger": "Close"}],
//   "fade": 0.15,
//   "motions": {"Open": {"clip": "animation:ChestOpen", "speed": 1},
//               "idle": {"clip": "animation:Idle", "blend": {"parameter": "velocity",
//                        "clip": "animation:Run", "from": 0, "to": 3.5}}}}}
// "fade" is the cross-fade in seconds between states (default 0.15). A state without a motion
// holds the parts at rest.
// "overlays": {"Hit": {"trigger": "hit", "clip": "animation:SoldierHit", "fade": 0.05}}: a
// one-shot played over whatever state runs when its trigger is set and no transition takes
// the trigger; it fades in and, over its clip's last `fade` seconds, back out. The state is
// not left, so what the game plays (and reads back) goes on as before. Clips are found by name in
// the game's library (Assets::Game) when an animator first plays them. Scene fields name a
// controller "animator:Chest". An animator finds a state's motion and clips once each time it
// enters the state, so a controller is not changed while animators play it.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/AssetKind.h"

namespace engine {

class AnimatorController {
 public:
  /// A move to `to` when `trigger` is set while in `from` ("" or "Any": from every state).
  struct Transition {
    std::string from;
    std::string to;
    std::string trigger;
  };

  std::string name;
  /// Every state; empty accepts any name (a controller made in code for a test).
  std::vector<std::string> states;
  /// The state entered at start and after a controller swap; "" for none.
  std::string defaultState;
  std::vector<Transition> transitions;

  /// What a state plays. The blend clip's weight rises from 0 at `blendFrom` to 1 at `blendTo`.
  struct Motion {
    std::string state;
    std::string clip;
    /// Clip seconds per state second.
    float speed = 1.0f;
    std::string blendParameter;
    std::string blendClip;
    float blendFrom = 0.0f;
    float blendTo = 1.0f;
  };
  std::vector<Motion> motions;
  /// Cross-fade seconds between two states' motions.
  float fade = 0.15f;

  /// A one-shot clip over the running state (see the top of this file).
  struct Overlay {
    std::string name;
    std::string trigger;
    std::string clip;
    /// Seconds of fading in at the start and out at the end of the clip.
    float fade = 0.05f;
  };
  std::vector<Overlay> overlays;
  /// The overlay `trigger` fires, or nullptr.
  const Overlay* FindOverlay(std::string_view trigger) const;

  /// The motion of `state`, or nullptr.
  const Motion* FindMotion(std::string_view state) const;

  bool HasState(std::string_view state) const;
  /// The first transition out of `state` that `trigger` fires, or nullptr.
  const Transition* Find(std::string_view state, std::string_view trigger) const;

  /// A controller from its assets.json record; empty with `error` set on a bad record.
  static std::shared_ptr<AnimatorController> FromRecord(const std::string& name,
                                                        const nlohmann::json& record,
                                                        std::string& error);
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

/// Scene fields of type AnimatorControllerPtr read "animator:Name" and dump the same.
template <>
struct AssetCodec<AnimatorControllerPtr> {
  static const AssetKind& Kind();
};

}  // namespace engine
