/*
 * Evaluates a gradient whose colour and alpha live on two independent key tracks. SetKeys clamps
 * and sorts both; Evaluate then locates the surrounding keys on each track and blends them
 * separately.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

#include "platform/core/Mathf.h"

namespace engine {
namespace {
// The index of the last key at or before `t` and the blend towards the next one.
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float t) {
  // Needs keys sorted by time. With keys at 0, 0.5 and 1, t = 0.75 gives index 1 and blend 0.5.
  // The strict comparison below skips keys sharing a time, so the blended span is never zero wide
  // and such a pair makes a hard step.
  if (keys.size() < 2 || t <= keys.front().time) return {0, 0.0f};
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    if (t < keys[i + 1].time) return {i, Mathf::InverseLerp(keys[i].time, keys[i + 1].time, t)};
  return {keys.size() - 1, 0.0f};
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  // Clamping first can make times equal; the stable sort then keeps those keys in the order given.
  for (auto& k : keys) k.time = Mathf::Clamp01(k.time);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  SortByTime(colorKeys);
  SortByTime(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  float t = Mathf::Clamp01(time);
  Color c = Color::white();
  if (!colorKeys_.empty()) {
    auto [i, f] = Locate(colorKeys_, t);
    // The last key has no successor, so its colour is used as it is.
    c = i + 1 < colorKeys_.size() ? Color::Lerp(colorKeys_[i].color, colorKeys_[i + 1].color, f)
                                  : colorKeys_[i].color;
  }
  // Alpha comes from the alpha track alone: a colour key's own alpha is dropped, and without alpha
  // keys the result is opaque.
  c.a = 1.0f;
  if (!alphaKeys_.empty()) {
    auto [i, f] = Locate(alphaKeys_, t);
    c.a = i + 1 < alphaKeys_.size() ? Mathf::Lerp(alphaKeys_[i].alpha, alphaKeys_[i + 1].alpha, f)
                                    : alphaKeys_[i].alpha;
  }
  return c;
}

}  // namespace engine
