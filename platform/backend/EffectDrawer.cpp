#include "platform/backend/EffectDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/backend/UiPainter.h"
#include "platform/core/GameObject.h"
#include "platform/render/EffectFeed.h"

namespace engine::backend {

// Named: file-local helpers share a unity batch with other files' (kTurn, Project ...).
namespace effect_drawing {
constexpr float kTurn = 6.2831853f;                       // radians in a full turn
constexpr float kMuzzleTip = 0.55f, kMuzzleCore = 0.18f;  // world units
constexpr float kSparkHalf = 0.07f;
constexpr float kNumberPixels = 0.024f;  // of the window's height
constexpr float kNumberRise = 0.045f;    // of the window's height, over a number's life
constexpr float kIngotPixels = 0.016f;   // half-width, of the window's height

struct Basis {
  glm::vec3 right, up;
};

/// The view's right and up axes (rows of the view matrix).
Basis BasisOf(const DrawList& list) {
  const auto& v = list.view;
  return {{v[0], v[4], v[8]}, {v[1], v[5], v[9]}};
}

void PushVertex(std::vector<ColorVertex>& out, glm::vec3 p, const float (&c)[4]) {
  out.push_back({{p.x, p.y, p.z}, {c[0], c[1], c[2], c[3]}});
}

/// A four-pointed star facing the camera: bright in the middle, fading to its tips.
void AddMuzzle(const EffectFeed::Muzzle& m, const Basis& b, std::vector<ColorVertex>& out) {
  float t = m.age / EffectFeed::kMuzzleSeconds;
  float grow = 0.75f + 0.5f * t, alpha = 1.0f - t * t;
  glm::vec3 c{m.at.x, m.at.y, m.at.z};
  const float core[4] = {1.0f, 0.98f, 0.8f, 0.95f * alpha};
  const float rim[4] = {1.0f, 0.7f, 0.2f, 0.15f * alpha};
  const int points = 8;
  auto corner = [&](int i) {
    float a = m.turn + kTurn * static_cast<float>(i) / points;
    float radius = (i % 2 == 0 ? kMuzzleTip : kMuzzleCore) * grow;
    return c + (b.right * std::cos(a) + b.up * std::sin(a)) * radius;
  };
  for (int i = 0; i < points; ++i) {
    PushVertex(out, c, core);
    PushVertex(out, corner(i), rim);
    PushVertex(out, corner(i + 1), rim);
  }
}

void AddSpark(const EffectFeed::Piece& p, const Basis& b, std::vector<ColorVertex>& out) {
  float t = p.age / p.life;
  glm::vec3 c{p.position.x, p.position.y, p.position.z};
  glm::vec3 r = b.right * (kSparkHalf * (1 - 0.5f * t)), u = b.up * (kSparkHalf * (1 - 0.5f * t));
  const float col[4] = {p.color.r, p.color.g, p.color.b, p.color.a * (1 - t)};
  for (glm::vec3 q : {c - r - u, c + r - u, c + r + u, c - r - u, c + r + u, c - r + u})
    PushVertex(out, q, col);
}

/// A lit tumbling cube that shrinks away over the last third of its life.
MeshInstance CubeOf(const EffectFeed::Piece& p) {
  float t = p.age / p.life;
  float shrink = t < 0.66f ? 1.0f : std::max(0.0f, 1 - (t - 0.66f) / 0.34f);
  glm::mat4 m = glm::translate(glm::mat4(1), {p.position.x, p.position.y, p.position.z});
  m = glm::rotate(m, p.spin.x * p.age, {1, 0, 0});
  m = glm::rotate(m, p.spin.y * p.age, {0, 1, 0});
  m = glm::rotate(m, p.spin.z * p.age, {0, 0, 1});
  m = glm::scale(m, glm::vec3(p.size * shrink));
  MeshInstance inst;
  const float* f = glm::value_ptr(m);
  std::copy(f, f + 16, inst.model.begin());
  inst.color = {p.color.r, p.color.g, p.color.b, 1};
  return inst;
}

/// Window pixels (origin top-left) of world point `p`; false when it is behind the camera.
bool Project(const DrawList& list, Vector3 p, float width, float height, ImVec2& out) {
  glm::mat4 view = glm::make_mat4(list.view.data()), proj = glm::make_mat4(list.projection.data());
  glm::vec4 clip = proj * view * glm::vec4(p.x, p.y, p.z, 1);
  if (clip.w <= 1e-4f) return false;
  out = {(clip.x / clip.w * 0.5f + 0.5f) * width, (0.5f - clip.y / clip.w * 0.5f) * height};
  return true;
}

ImU32 Rgba(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32({r, g, b, std::clamp(a, 0.0f, 1.0f)});
}

/// Where an overlay is drawn: the logical screen mapped into the window.
struct OverlayTarget {
  const UiFrame& frame;
  const ScreenView& view;
  ImFont* font;
  ImDrawList& draw;
  ImVec2 ToWindow(ImVec2 p) const {
    PixelRect r = view.ToWindow({p.x, p.y, p.x, p.y});
    return {r.x0, r.y0};
  }
};

void DrawNumber(const EffectFeed::Number& n, const DrawList& list, const OverlayTarget& canvas) {
  const UiFrame& frame = canvas.frame;
  ImVec2 at;
  auto h = static_cast<float>(frame.height);
  if (!Project(list, n.at, static_cast<float>(frame.width), h, at)) return;
  float t = n.age / EffectFeed::kNumberSeconds;
  // A quick swell on appearing, a steady rise, and a fade over the second half.
  float swell = t < 0.12f ? 1.35f - 0.35f * (t / 0.12f) : 1.0f;
  float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) / 0.5f;
  float pixels = kNumberPixels * h * swell * canvas.view.scaleY();
  std::string text = std::to_string(n.damage);
  ImFont* font = canvas.font;
  ImDrawList& draw = canvas.draw;
  ImVec2 size = font->CalcTextSizeA(pixels, 1e6f, 0, text.c_str());
  ImVec2 c = canvas.ToWindow({at.x, at.y - kNumberRise * h * std::sqrt(t)});
  ImVec2 p{c.x - size.x / 2, c.y - size.y / 2};
  ImU32 shade = Rgba(0.1f, 0.05f, 0.02f, alpha * 0.85f);
  for (ImVec2 d : {ImVec2{-1.5f, 0}, ImVec2{1.5f, 0}, ImVec2{0, -1.5f}, ImVec2{0, 1.5f}})
    draw.AddText(font, pixels, {p.x + d.x, p.y + d.y}, shade, text.c_str());
  ImU32 fill = n.friendly ? Rgba(1.0f, 0.45f, 0.38f, alpha) : Rgba(1.0f, 0.93f, 0.55f, alpha);
  draw.AddText(font, pixels, p, fill, text.c_str());
}

const UiItem* ItemOf(const UiFrame& frame, const GameObject* source) {
  for (const UiItem& item : frame.items)
    if (item.source == source) return &item;
  return nullptr;
}

/// An ingot on a curve from where it was picked up to the middle of its counter.
void DrawFlight(const EffectFeed::Flight& f, const DrawList& list, const OverlayTarget& canvas) {
  const UiFrame& frame = canvas.frame;
  const UiItem* target = ItemOf(frame, f.counter.get());
  ImVec2 from;
  auto w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
  if (!target || !Project(list, f.from, w, h, from)) return;
  const PixelRect& r = target->rect;
  ImVec2 to{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
  float t = std::min(1.0f, f.age / EffectFeed::kFlightSeconds);
  float s = t * t * (3 - 2 * t);
  // The curve bows out to the side, as if the ingot were tossed.
  ImVec2 bow{from.x + (from.x < w / 2 ? -0.15f : 0.15f) * w, (from.y + to.y) / 2};
  float a = 1 - s;
  ImVec2 p = canvas.ToWindow({a * a * from.x + 2 * a * s * bow.x + s * s * to.x,
                              a * a * from.y + 2 * a * s * bow.y + s * s * to.y});
  float half = kIngotPixels * h * canvas.view.scaleY() * (1.1f - 0.35f * s);
  float tilt = 0.4f * std::sin(6 * t);
  ImDrawList& draw = canvas.draw;
  auto corner = [&](float x, float y) {
    return ImVec2{p.x + x * std::cos(tilt) - y * std::sin(tilt),
                  p.y + x * std::sin(tilt) + y * std::cos(tilt)};
  };
  // A gold bar seen from the side: wide base, narrower top, a pale top face.
  draw.AddQuadFilled(corner(-half, half * 0.5f), corner(half, half * 0.5f),
                     corner(half * 0.7f, -half * 0.5f), corner(-half * 0.7f, -half * 0.5f),
                     Rgba(0.95f, 0.68f, 0.1f, 1));
  draw.AddQuadFilled(corner(-half * 0.7f, -half * 0.5f), corner(half * 0.7f, -half * 0.5f),
                     corner(half * 0.55f, -half * 0.75f), corner(-half * 0.55f, -half * 0.75f),
                     Rgba(1.0f, 0.9f, 0.45f, 1));
}
}  // namespace effect_drawing

void AddEffectsToScene(const EffectFeed& feed, DrawList& list) {
  using namespace effect_drawing;
  if (!list.hasCamera) return;
  Vector2 shake = feed.ShakeOffset();
  // Moving the eye along its own right and up axes: a translation in view space.
  list.view[12] -= shake.x;
  list.view[13] -= shake.y;
  Basis b = BasisOf(list);
  for (const auto& m : feed.muzzles()) AddMuzzle(m, b, list.effects);
  auto& boxes = list.opaque[static_cast<size_t>(PrimitiveType::Box)];
  for (const auto& p : feed.pieces()) {
    if (p.spark)
      AddSpark(p, b, list.effects);
    else
      boxes.push_back(CubeOf(p));
  }
}

void PopCounters(const EffectFeed& feed, UiFrame& frame) {
  for (UiItem& item : frame.items) {
    if (!item.source) continue;
    float s = feed.PopOf(*item.source);
    if (s == 1.0f) continue;
    PixelRect& r = item.rect;
    float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    float hw = (r.x1 - r.x0) / 2 * s, hh = (r.y1 - r.y0) / 2 * s;
    r = {cx - hw, cy - hh, cx + hw, cy + hh};
    item.fontPixels *= s;
  }
}

void DrawInterfaceWithEffects(const EffectFeed& feed, UiPainter& painter, const DrawList& list,
                              const ScreenView& view) {
  UiFrame laidOut = painter.frame();
  PopCounters(feed, painter.frame());
  painter.Draw(view);
  painter.frame() = std::move(laidOut);
  DrawEffectOverlay(feed, list, painter.frame(), painter.font(), view);
}

void DrawEffectOverlay(const EffectFeed& feed, const DrawList& list, const UiFrame& frame,
                       ImFont* font, const ScreenView& view) {
  using namespace effect_drawing;
  if (!list.hasCamera || frame.height <= 0) return;
  ImDrawList& draw = *ImGui::GetBackgroundDrawList();
  const OverlayTarget canvas{frame, view, font ? font : ImGui::GetFont(), draw};
  // Nothing spills onto the bars beside the game's screen.
  draw.PushClipRect(
      {static_cast<float>(view.x), static_cast<float>(view.y)},
      {static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height)});
  for (const auto& n : feed.numbers()) DrawNumber(n, list, canvas);
  for (const auto& f : feed.flights()) DrawFlight(f, list, canvas);
  draw.PopClipRect();
}

}  // namespace engine::backend
