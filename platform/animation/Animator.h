#pragma once
// Animator: runs an AnimatorController on its object. Game code plays states by name, fires
// triggers and sets parameters; the current state, the set triggers and the parameters are
// readable (tests, state dumps).
//
// A trigger stays set until a transition of the controller uses it (at this animator's next
// Update) or ResetTrigger clears it. Swapping the controller enters its default state and
// drops triggers and parameters, which belong to the old controller.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatedParts.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Behaviour.h"

namespace engine {

template <class T>
class Reflection;

enum class AnimatorParameterType { Float, Int, Bool };

/// One parameter as it is stored (ints and bools as their float value).
struct AnimatorParameter {
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<AnimatorParameter>& r);
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float value = 0;
};

class Animator : public Behaviour {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Animator>& r);
  Animator() = default;
  /// Copies the settings; the copy starts in the controller's default state.
  Animator(const Animator& other);
  ~Animator() override;

  AnimatorControllerPtr runtimeAnimatorController;
  /// Playback speed factor of every state.
  float speed = 1.0f;
  bool applyRootMotion = false;
  /// Keeps state and parameters when the object is switched off and on again.
  bool keepAnimatorStateOnDisable = false;

  /// Enters `state` now. A controller that lists its states refuses other names (logged).
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, float(value));
  }
  void SetFloat(std::string_view name, float value) {
    Set(name, AnimatorParameterType::Float, value);
  }
  void SetBool(std::string_view name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
  }
  /// 0 (false) for a parameter never set.
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }
  bool IsTriggerSet(std::string_view name) const;

  /// Swaps the controller (see the top of this file).
  void SetRuntimeAnimatorController(AnimatorControllerPtr controller);

  const std::string& currentState() const { return state_; }
  bool IsInState(std::string_view state) const { return state_ == state; }
  /// Scaled seconds (times speed) since the current state was entered.
  float stateTime() const { return stateTime_; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  /// 0..1: the current state's share of the pose (1 once its cross-fade is over).
  float fadeWeight() const;
  /// The overlay playing over the state (AnimatorController::Overlay), or "" when none is.
  const std::string& currentOverlay() const { return overlay_; }
  /// The state being faded out, or "" when none is.
  const std::string& fadingState() const { return fadeWeight() < 1 ? prevState_ : kNone; }
  /// Writes this frame's pose to the parts (AnimationSystem, once a frame).
  void Sample();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Targets of calls by name from scene data (one text argument).
  void CallPlay(std::string state) { Play(state); }
  void CallSetTrigger(std::string name) { SetTrigger(name); }
  void CallResetTrigger(std::string name) { ResetTrigger(name); }
  void Set(std::string_view name, AnimatorParameterType type, float value);
  void Enter(std::string state);
  void ResetToDefault();
  const AnimatorParameter* FindParameter(std::string_view name) const;
  /// What a state plays, found in the controller once per state entered rather than every
  /// frame: its motion, and each clip with its channels once first played.
  struct StateMotion {
    const AnimatorController* of = nullptr;  // the controller it was found in; null: not yet
    const AnimatorController::Motion* motion = nullptr;
    struct Played {
      bool looked = false;
      const AnimationClip* clip = nullptr;
      int binding = -1;  // AnimatedParts' binding of the clip
    } clip, blendClip;
  };
  void AddMotion(StateMotion& s, const std::string& state, float seconds, float weight);
  /// Adds `p`'s clip to the mix (nothing for a missing clip or a weight not above 0).
  void AddClip(StateMotion::Played& p, float seconds, float weight);
  const AnimationClip* Clip(const std::string& name);

  static inline const std::string kNone;

  std::string state_;
  float stateTime_ = 0;
  std::vector<std::string> triggers_;
  std::vector<AnimatorParameter> parameters_;
  bool enabledOnce_ = false;
  std::string prevState_;
  StateMotion stateMotion_, prevMotion_;  // of state_ and prevState_
  float prevTime_ = 0;
  float fadeTime_ = 0;
  float fadeLength_ = 0;
  /// Lays the running overlay over the pose, and ends it once its clip is over.
  void AddOverlay();
  std::string overlay_;
  float overlayTime_ = 0;
  std::unique_ptr<AnimatedParts> parts_;
  std::vector<std::pair<std::string, AnimationClipPtr>> clips_;  // resolved by name
};

}  // namespace engine
