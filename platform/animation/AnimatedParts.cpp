/*
 * Plays animation clips on parts found from a root object and mixes several clips per value.
 * Binding resolves a clip's curves to channels once; clips that drive the same value share a
 * channel, which lets them blend. A frame runs in order: Begin clears the weights, Add gathers the
 * base clips, Overlay lays clips over them and Apply writes the result. Where the weight falls
 * short of 1, the rest value fills in.
 */
#include "platform/animation/AnimatedParts.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
CurveValue FromVector(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Vector3 ToVector(const CurveValue& v) { return {v[0], v[1], v[2]}; }
}  // namespace

// Walks the whole subtree and fails at the first component that is not the transform itself, a
// renderer, a rectangle or a graphic. A bare node passes if its children all pass; a bare leaf
// fails, as it draws nothing.
bool AnimatedParts::IsDrawingOnly(const Transform& t) {
  const GameObject& go = t.gameObject();
  bool drawn = false;
  for (const auto& c : go.components()) {
    if (!c || c.get() == static_cast<const Component*>(&t)) continue;
    // An interface rectangle draws what lies in it (a prize's preview may come later).
    if (!detail::CastComponent<Renderer>(c.get()) &&
        !detail::CastComponent<RectTransform>(c.get()) && !detail::CastComponent<Graphic>(c.get()))
      return false;
    drawn = true;
  }
  if (!drawn && t.childCount() == 0) return false;
  return std::all_of(t.children().begin(), t.children().end(),
                     [](const Transform* child) { return IsDrawingOnly(*child); });
}

int AnimatedParts::Bind(GameObject& root, const AnimationCurve& curve) {
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    // A refused curve is stored as a channel without a part, so asking for it again gives -1 with
    // no new search.
    if (c.property == curve.property && c.path == curve.path && c.name == curve.name)
      return c.part ? int(i) : -1;
  }
  Channel c;
  c.path = curve.path;
  c.property = curve.property;
  c.name = curve.name;
  Transform* part = root.transform().Find(curve.path);
  GameObject* go = part ? &part->gameObject() : nullptr;
  Renderer* renderer = go ? go->GetComponent<Renderer>() : nullptr;
  Graphic* graphic = go && !renderer ? go->GetComponent<Graphic>() : nullptr;
  RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
  bool colour = curve.property == CurveProperty::Color;
  bool material = (colour && !graphic) || curve.property == CurveProperty::Float;
  bool anchored = curve.property == CurveProperty::AnchoredPosition;
  // The first test that hits names the reason, and the missing part must come first because
  // IsDrawingOnly needs a real one. Colours and floats skip the drawing-only test, as they leave
  // the part's pose alone.
  const char* why = !part                   ? "no such part"
                    : material && !renderer ? "it has no renderer"
                    : anchored && !rect     ? "it is no interface element"
                    : !material && !(colour && graphic) && !IsDrawingOnly(*part)
                        ? "the game reads it (not a drawing-only part)"
                        : nullptr;
  if (why) {
    // One warning per root name and path: a refused part with position, rotation and scale curves
    // warns once, not three times.
    std::string key = root.name() + "/" + curve.path;
    if (std::find(refused_.begin(), refused_.end(), key) == refused_.end()) {
      refused_.push_back(key);
      Log::Warn("Animator on '{}': clip part '{}' is not animated: {}", root.name(), curve.path,
                why);
    }
    channels_.push_back(std::move(c));
    return -1;
  }
  c.part = part;
  c.renderer = renderer;
  c.rect = rect;
  c.graphic = graphic;
  // The rest pose is what the part holds now, before this channel has written anything to it.
  if (anchored) c.rest = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0, 0};
  if (colour && graphic)
    c.rest = {graphic->color.r, graphic->color.g, graphic->color.b, graphic->color.a};
  if (curve.property == CurveProperty::Position) c.rest = FromVector(part->localPosition());
  if (curve.property == CurveProperty::Scale) c.rest = FromVector(part->localScale());
  if (curve.property == CurveProperty::Rotation) {
    Quaternion q = part->localRotation();
    c.rest = {q.x, q.y, q.z, q.w};
  }
  channels_.push_back(std::move(c));
  return int(channels_.size()) - 1;
}

int AnimatedParts::Binding(GameObject& root, const AnimationClip& clip) {
  // Clips are matched by address, so a clip must stay alive and in place while its binding is in
  // use.
  for (size_t i = 0; i < bound_.size(); ++i)
    if (bound_[i].clip == &clip) return int(i);
  BoundClip b{&clip, {}};
  // Refused curves keep their -1, so channels and clip.curves share the same index.
  for (const AnimationCurve& curve : clip.curves) b.channels.push_back(Bind(root, curve));
  bound_.push_back(std::move(b));
  return int(bound_.size()) - 1;
}

CurveValue AnimatedParts::Rest(const Channel& c) const {
  // A material value rests at what the renderer's material holds now (the game may recolour).
  if (c.property == CurveProperty::Color && !c.graphic) {
    MaterialPtr m = c.renderer ? c.renderer->sharedMaterial() : nullptr;
    Color col = m ? m->GetColor(c.name, Color::white()) : Color::white();
    return {col.r, col.g, col.b, col.a};
  }
  if (c.property == CurveProperty::Float) {
    MaterialPtr m = c.renderer ? c.renderer->sharedMaterial() : nullptr;
    return {m ? m->GetFloat(c.name, 0.0f) : 0.0f, 0, 0, 0};
  }
  return c.rest;
}

void AnimatedParts::Begin() {
  // The old mix may stay, since the first sample at weight 0 replaces it. The moved flag must
  // stay, as Apply needs it to know what to put back.
  for (Channel& c : channels_) c.weight = 0;
}

void AnimatedParts::Add(int binding, const AnimationClip& clip, float seconds, float w) {
  // Adding 0, 10 and 40 at weights 0.5, 0.25 and 0.25 to a linearly mixed value: the second sample
  // takes 0.25/0.75 and gives 3.33, the third takes 0.25/1 and gives 12.5, the weighted mean.
  Sample(binding, clip, seconds, w, [&](Channel& c, const CurveValue& v) {
    // Running mix: the new sample takes its share of the weight gathered so far.
    c.mix = c.weight <= 0 ? v : MixCurveValue(c.property, c.mix, v, w / (c.weight + w));
    c.weight += w;
  });
}

void AnimatedParts::Overlay(GameObject& root, const AnimationClip& clip, float seconds, float w) {
  Sample(Binding(root, clip), clip, seconds, w, [&](Channel& c, const CurveValue& v) {
    if (c.weight <= 0) {
      c.mix = v;  // Apply fills the rest of the weight from the rest pose
      c.weight = w;
    } else {
      // The gathered weight stays as it is: a base of 10 under an overlay of 20 at 0.5 becomes 15.
      c.mix = MixCurveValue(c.property, c.mix, v, w);
    }
  });
}

void AnimatedParts::Write(Channel& c, const CurveValue& v) {
  Transform* part = c.part.get();
  if (!part) return;
  switch (c.property) {
    case CurveProperty::Position:
      part->SetLocalPosition(ToVector(v));
      break;
    case CurveProperty::Scale:
      part->SetLocalScale(ToVector(v));
      break;
    case CurveProperty::Rotation:
      part->SetLocalRotation({v[0], v[1], v[2], v[3]});
      break;
    case CurveProperty::AnchoredPosition:
      if (RectTransform* rect = c.rect.get()) rect->anchoredPosition = {v[0], v[1]};
      break;
    case CurveProperty::Color:
      if (c.graphic) {
        if (Graphic* g = c.graphic.get()) g->color = {v[0], v[1], v[2], v[3]};
        break;
      }
      [[fallthrough]];
    case CurveProperty::Float: {
      Renderer* r = c.renderer.get();
      if (!r) return;
      MaterialPropertyBlock block;
      // Reading the block first keeps the renderer's other overrides. The shared material is left
      // untouched, so Rest can still read the game's own value from it.
      r->GetPropertyBlock(block);
      if (c.property == CurveProperty::Color)
        block.SetColor(c.name, {v[0], v[1], v[2], v[3]});
      else
        block.SetFloat(c.name, v[0]);
      r->SetPropertyBlock(block);
      break;
    }
  }
}

void AnimatedParts::Apply() {
  for (Channel& c : channels_) {
    if (!c.part) continue;
    if (c.weight <= 0) {
      // Rest is written once after the last driven frame; after that the part is left alone until
      // a clip drives it again.
      if (c.moved) Write(c, Rest(c));
      c.moved = false;
      continue;
    }
    // At weight 0.25 a mix of 8 over a rest of 0 is written as 2.
    CurveValue v = c.weight >= 1 ? c.mix : MixCurveValue(c.property, Rest(c), c.mix, c.weight);
    Write(c, v);
    c.moved = true;
  }
}

}  // namespace engine
