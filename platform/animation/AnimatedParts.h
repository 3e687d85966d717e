#pragma once
// AnimatedParts: the parts one Animator moves, and the mixing of weighted clip samples into
// them. Each (path, property) a clip names becomes a channel bound once to its part; every
// frame the channels gather weighted samples (slerp for rotations, linear otherwise), fill
// the missing weight from the part's rest pose, and are written to the parts.
//
// Only drawing parts are bound: a part whose subtree holds anything but renderers and
// interface drawing (rectangles, images, texts), or an empty leaf (a muzzle point, say), is
// refused with one warning, so the points, sensors, colliders and buttons the game reads never
// move with a clip. Interface elements move by their Transform (turn and scale about the
// pivot, see platform/ui/CanvasTurn.h) and their anchored position, and fade by the colour of
// their image or text; those values rest at what they held when first bound.
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class Renderer;
class Transform;

class AnimatedParts {
 public:
  /// Starts a frame's mix: every channel's weight goes to 0.
  void Begin();
  /// Adds `clip` sampled at `seconds` since it started, with weight `w` (> 0).
  void Add(GameObject& root, const AnimationClip& clip, float seconds, float w) {
    Add(Binding(root, clip), clip, seconds, w);
  }
  /// The same, for the binding of `clip` that Binding gave (kept by an animator that plays
  /// the clip every frame, so that nothing is looked up again).
  void Add(int binding, const AnimationClip& clip, float seconds, float w);
  /// The binding of `clip`'s curves to the parts below `root`, made on the clip's first use.
  int Binding(GameObject& root, const AnimationClip& clip);
  /// Lays `clip` over what was added so far: each of its parts goes `w` (0..1) of the way
  /// from the mix to the clip's pose (from the rest pose where nothing was added).
  void Overlay(GameObject& root, const AnimationClip& clip, float seconds, float w);
  /// Writes the mix to the parts; channels without samples go back to rest once.
  void Apply();

  /// True when a part at `t` may be moved by clips (see the top of this file).
  static bool IsDrawingOnly(const Transform& t);

 private:
  struct Channel {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::string name;
    Ref<Transform> part;
    Ref<Renderer> renderer;
    Ref<RectTransform> rect;  // anchored position curves
    Ref<Graphic> graphic;     // colour curves of an image or text
    CurveValue rest{};
    CurveValue mix{};
    float weight = 0;
    bool moved = false;
  };
  /// The channel of `curve` (made and bound on first use), or -1 when refused.
  int Bind(GameObject& root, const AnimationCurve& curve);
  /// Calls mix(channel, value) for every curve of `clip` (bound as `binding`) bound to a part,
  /// sampled at `seconds`; nothing when `w` is not positive.
  template <class Mix>
  void Sample(int binding, const AnimationClip& clip, float seconds, float w, Mix&& mix) {
    if (w <= 0) return;
    float t = clip.WrapTime(seconds);
    const std::vector<int>& channels = bound_[size_t(binding)].channels;
    for (size_t i = 0; i < clip.curves.size(); ++i)
      if (channels[i] >= 0) mix(channels_[size_t(channels[i])], clip.curves[i].Evaluate(t));
  }
  CurveValue Rest(const Channel& c) const;
  void Write(Channel& c, const CurveValue& v);

  std::vector<Channel> channels_;
  std::vector<std::string> refused_;
  struct BoundClip {
    const AnimationClip* clip;
    std::vector<int> channels;
  };
  std::vector<BoundClip> bound_;
};

}  // namespace engine
