#pragma once
// AnimatorController: the state machine an Animator runs, as an asset shared by many animators.
// Headless builds keep states and trigger transitions (no clips): enough for game code to
// play states by name, fire triggers and have the current state visible in dumps.
//
// assets.json "animators": {"Chest": {"states": ["Close", "Open"], "default": "Close",
//   "transitions": [{"from": "Close", "to": "Open", "trigger": "Open"},
//                   {"from": "Any", "to": "Close", "trigger": "Close"}]}}
// Scene fields name it "animator:Chest".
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
