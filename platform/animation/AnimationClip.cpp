/*
 * Turns a JSON record into a checked clip and samples its curves at a given time. The readers
 * throw AssetRecord::Error with the place of the bad entry, and FromRecord runs them inside Catch,
 * which reports through `error`. Sampling leans on what the readers enforce: one value per key
 * time, finite times that do not fall, and a length above 0. A clip filled in by hand must keep
 * the same rules.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/render/AssetRecord.h"

namespace engine {

namespace {
Quaternion ToQuat(const CurveValue& v) { return {v[0], v[1], v[2], v[3]}; }
CurveValue FromQuat(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace

CurveValue MixCurveValue(CurveProperty property, const CurveValue& a, const CurveValue& b,
                         float t) {
  // Blending a quaternion number by number would not keep its length at 1, so rotations go through
  // slerp.
  if (property == CurveProperty::Rotation)
    return FromQuat(Quaternion::Slerp(ToQuat(a), ToQuat(b), t));
  CurveValue out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

CurveValue AnimationCurve::Evaluate(float t) const {
  // A curve without keys gives four zeros; front() and back() below need at least one key.
  if (values.empty()) return {};
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  // Finds the first key later than t. The two returns above keep hi within 1..size-1, so lo is
  // valid. With times 0, 0.3, 0.6 and t = 0.45, hi is 2, lo is 1 and f is 0.5, halfway between the
  // last two values.
  size_t hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  size_t lo = hi - 1;
  float span = times[hi] - times[lo];
  float f = span > 0 ? (t - times[lo]) / span : 1.0f;
  return MixCurveValue(property, values[lo], values[hi], f);
}

float AnimationClip::WrapTime(float t) const {
  if (t <= 0) return 0;
  if (!loop) return std::min(t, length);
  // With length 0.6, t = 1.5 gives 0.3. An exact multiple of the length gives 0, so a loop shows
  // its first pose there and not the key at `length`. The length must not be 0, which ReadClip
  // ensures.
  return std::fmod(t, length);
}

namespace {
CurveProperty ReadProperty(const std::string& text, const std::string& where) {
  static const std::pair<const char*, CurveProperty> kNames[] = {
      {"position", CurveProperty::Position}, {"rotation", CurveProperty::Rotation},
      {"scale", CurveProperty::Scale},       {"color", CurveProperty::Color},
      {"float", CurveProperty::Float},       {"anchoredPosition", CurveProperty::AnchoredPosition}};
  for (const auto& [n, p] : kNames)
    if (text == n) return p;
  throw AssetRecord::Error(where + "property: '" + text +
                           "' is not position, rotation, scale, color, float or anchoredPosition");
}

CurveValue ReadValue(CurveProperty p, const nlohmann::json& v, const std::string& where) {
  // The last 1 is the alpha that a colour of three numbers keeps, so [1, 0, 0] reads as opaque
  // red.
  CurveValue out{0, 0, 0, 1};
  if (p == CurveProperty::Float) {
    auto n = AssetRecord::Numbers(v, where, 1, 1);
    return {n[0], 0, 0, 0};
  }
  if (p == CurveProperty::AnchoredPosition) {
    auto n = AssetRecord::Numbers(v, where, 2, 2);
    return {n[0], n[1], 0, 0};
  }
  if (p == CurveProperty::Color) {
    auto n = AssetRecord::Numbers(v, where, 3, 4);
    std::copy(n.begin(), n.end(), out.begin());
    return out;
  }
  if (p == CurveProperty::Rotation) {
    auto n = AssetRecord::Numbers(v, where, 3, 4);
    // The count of numbers picks the form: three are Euler angles, four are a quaternion. The
    // latter is normalized because hand-written numbers need not have length 1, which slerp
    // expects.
    Quaternion q = n.size() == 3 ? Quaternion::Euler(n[0], n[1], n[2])
                                 : Quaternion(n[0], n[1], n[2], n[3]).normalized();
    return FromQuat(q);
  }
  auto n = AssetRecord::Numbers(v, where, 3, 3);
  return {n[0], n[1], n[2], 0};
}

AnimationCurve ReadCurve(const nlohmann::json& e, const std::string& where) {
  AssetRecord::Object(e, where);
  AnimationCurve c;
  c.path = AssetRecord::Text(e, "path", where);
  if (c.path.empty()) throw AssetRecord::Error(where + "path: a clip animates parts, not its root");
  c.property = ReadProperty(AssetRecord::Text(e, "property", where), where);
  if (c.property == CurveProperty::Color || c.property == CurveProperty::Float)
    c.name = e.contains("name") ? AssetRecord::Text(e, "name", where) : "_Color";
  auto keys = e.find("keys");
  if (keys == e.end() || !keys->is_array() || keys->empty())
    throw AssetRecord::Error(where + "keys: expected a list of [seconds, value]");
  for (size_t k = 0; k < keys->size(); ++k) {
    std::string at = where + "keys[" + std::to_string(k) + "]";
    const auto& key = (*keys)[k];
    if (!key.is_array() || key.size() != 2 || !key[0].is_number())
      throw AssetRecord::Error(at + ": expected [seconds, value]");
    float t = key[0].get<float>();
    // A NaN would pass the < test, hence isfinite. Equal times are accepted and make a jump: with
    // keys at 0, 0.3, 0.3 and 0.6, Evaluate(0.3) takes the second of the pair, while times just
    // below it still approach the first.
    if (!std::isfinite(t) || (!c.times.empty() && t < c.times.back()))
      throw AssetRecord::Error(at + ": key times must rise");
    c.times.push_back(t);
    c.values.push_back(ReadValue(c.property, key[1], at));
  }
  return c;
}

AnimationClipPtr ReadClip(const std::string& name, const nlohmann::json& record) {
  AssetRecord::Object(record, "animation");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = AssetRecord::Number(record, "length", 1.0f, "");
  // Written as a negation so that NaN fails too; isfinite then refuses infinity. WrapTime divides
  // by this length.
  if (!(clip->length > 0) || !std::isfinite(clip->length))
    throw AssetRecord::Error("length: expected seconds above 0");
  if (auto l = record.find("loop"); l != record.end()) {
    if (!l->is_boolean()) throw AssetRecord::Error("loop: expected true or false");
    clip->loop = l->get<bool>();
  }
  auto curves = record.find("curves");
  if (curves == record.end() || !curves->is_array())
    throw AssetRecord::Error("curves: expected a list");
  for (size_t i = 0; i < curves->size(); ++i)
    clip->curves.push_back(ReadCurve((*curves)[i], "curves[" + std::to_string(i) + "]."));
  return clip;
}
}  // namespace

AnimationClipPtr AnimationClip::FromRecord(const std::string& name, const nlohmann::json& record,
                                           std::string& error) {
  return AssetRecord::Catch<AnimationClip>(error, [&] { return ReadClip(name, record); });
}

const AssetKind& AssetCodec<AnimationClipPtr>::Kind() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const AssetKind kind =
      AssetRecord::MakeKind<AnimationClip>("animation", "animations", &AnimationClip::FromRecord,
                                           [](const AnimationClip& c) { return c.name; });
  return kind;
}

}  // namespace engine
