#pragma once
// AnimationClip: keyframed curves of the parts below an animated object, as a shared asset.
//
// assets.json "animations": {"SoldierRun": {"length": 0.6, "loop": true, "curves": [
//     {"path": "Model/LegL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.3, [-30, 0,
//     0]]]},
//     {"path": "Model/Body", "property": "position", "keys": [[0, [0, 0.9, 0]]]},
//     {"path": "Pad", "property": "color", "name": "_Color", "keys": [[0, [1, 1, 1, 1]]]},
//     {"path": "Pad", "property": "float", "name": "_Glow", "keys": [[0, [0]]]}]}}
// Properties: "position", "scale" (3 numbers), "rotation" (3 Euler degrees or a 4-number
// quaternion, blended by slerp), "color" (3 or 4 numbers) and "float" (1 number) of the
// renderer's per-object values, and for interface elements "anchoredPosition" (2 numbers) of
// the RectTransform; "color" of an element with an Image or Text and no renderer is that
// graphic's colour (its alpha fades it). Keys are (seconds, value) in rising time order; between
// keys values are interpolated linearly, outside them the nearest key holds. A looping clip wraps
// its time by `length`; a clamped one holds its last pose.
// Scene fields name a clip "animation:SoldierRun".
#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/serialization/AssetKind.h"

namespace engine {

/// One sampled value: xyz for position/scale, xyzw for a rotation, rgba, x for a float, or xy
/// for an anchored position.
using CurveValue = std::array<float, 4>;

enum class CurveProperty { Position, Rotation, Scale, Color, Float, AnchoredPosition };

struct AnimationCurve {
  /// Path of the part below the animated object ("Model/LegL"); never empty.
  std::string path;
  CurveProperty property = CurveProperty::Position;
  /// The material property for Color and Float curves ("_Color").
  std::string name;
  /// Key times in seconds, rising; one value per key.
  std::vector<float> times;
  std::vector<CurveValue> values;

  /// The value at `t` seconds (no wrapping).
  CurveValue Evaluate(float t) const;
};

/// a..b at `t` in 0..1: slerp for rotations, linear for everything else.
CurveValue MixCurveValue(CurveProperty property, const CurveValue& a, const CurveValue& b, float t);

class AnimationClip {
 public:
  std::string name;
  /// Seconds one run lasts, > 0.
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationCurve> curves;

  /// Clip time for `t` seconds since the clip started: wrapped when looping, else clamped.
  float WrapTime(float t) const;

  /// A clip from its assets.json record; empty with `error` set on a bad record.
  static std::shared_ptr<AnimationClip> FromRecord(const std::string& name,
                                                   const nlohmann::json& record,
                                                   std::string& error);
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

/// Scene fields of type AnimationClipPtr read "animation:Name" and dump the same.
template <>
struct AssetCodec<AnimationClipPtr> {
  static const AssetKind& Kind();
};

}  // namespace engine
