/*
 * Turns a prefixed sprite name into a few ImGui primitives. DrawIcon checks the prefix, fits a
 * Frame (centre, half side, turn) to the rectangle and picks the shape by name. The shape
 * functions give their points in the unit square and Frame::P places them in pixels, while radii
 * and line widths are multiples of the half side, so proportions hold at any size. Within a shape
 * later primitives cover earlier ones, so their order matters. Nothing is kept between calls.
 */
#include "platform/backend/UiIcons.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/backend/UiLayout.h"

namespace engine::backend {

namespace {
constexpr std::string_view kPrefix = "icon:";
constexpr float kPi = std::numbers::pi_v<float>;
constexpr ImU32 kGold = IM_COL32(255, 200, 40, 255), kGoldDark = IM_COL32(200, 130, 20, 255);
constexpr ImU32 kGem = IM_COL32(90, 220, 255, 255), kGemDark = IM_COL32(40, 140, 220, 255);
// Details such as a keyhole or a tick use this fixed dark colour so that they stand out from the
// tinted shape under them.
constexpr ImU32 kInk = IM_COL32(25, 25, 30, 255);

/// The icon's square: centre and half side, and a point of the unit square [-1, 1]^2 on it
/// (y down), turned by the icon's angle.
struct Frame {
  ImVec2 c;
  float s;
  float cosA = 1, sinA = 0;
  ImVec2 P(float x, float y) const {
    // With y down, these signs make a positive angle turn counter-clockwise on screen: at 90
    // degrees P(1, 0) gives (c.x, c.y - s), so a point on the right moves to the top.
    return {c.x + s * (x * cosA + y * sinA), c.y + s * (-x * sinA + y * cosA)};
  }
};

// `unit` must be convex and hold at most 12 points, the size of the buffer; the copy does not
// check the count.
void Poly(ImDrawList& d, const Frame& f, std::initializer_list<ImVec2> unit, ImU32 col) {
  std::array<ImVec2, 12> pts{};
  int n = 0;
  for (ImVec2 p : unit) pts[static_cast<size_t>(n++)] = f.P(p.x, p.y);
  d.AddConvexPolyFilled(pts.data(), n, col);
}

void Coin(ImDrawList& d, const Frame& f) {
  d.AddCircleFilled(f.c, f.s, kGoldDark, 24);
  d.AddCircleFilled(f.c, f.s * 0.82f, kGold, 24);
  d.AddRectFilled(f.P(-0.12f, -0.5f), f.P(0.12f, 0.5f), kGoldDark);
}

void Gem(ImDrawList& d, const Frame& f) {
  Poly(d, f, {{-1, -0.3f}, {-0.5f, -0.85f}, {0.5f, -0.85f}, {1, -0.3f}, {0, 0.95f}}, kGemDark);
  Poly(d, f, {{-0.6f, -0.3f}, {-0.3f, -0.7f}, {0.3f, -0.7f}, {0.6f, -0.3f}, {0, 0.6f}}, kGem);
}

void Lock(ImDrawList& d, const Frame& f, ImU32 col) {
  // The ring reaches below the body's top edge at -0.2. The body is drawn after it and hides that
  // part, which leaves an arch standing on the lock.
  d.AddCircle(f.P(0, -0.3f), f.s * 0.45f, col, 20, f.s * 0.2f);
  d.AddRectFilled(f.P(-0.75f, -0.2f), f.P(0.75f, 0.95f), col, f.s * 0.15f);
  d.AddCircleFilled(f.P(0, 0.3f), f.s * 0.16f, kInk, 12);
}

void Star(ImDrawList& d, const Frame& f, ImU32 col) {
  // Five triangles from the centre: a concave star as convex pieces.
  for (int i = 0; i < 5; ++i) {
    // Starts at -90 degrees, which is up because y points down, and steps by 72. The inner points
    // lie 36 degrees to either side at radius 0.42, so one arm's right point (-54 for the first)
    // is the next arm's left point.
    float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
    float l = a - kPi / 5, r = a + kPi / 5;
    ImVec2 tip = f.P(std::cos(a), std::sin(a));
    ImVec2 left = f.P(0.42f * std::cos(l), 0.42f * std::sin(l));
    ImVec2 right = f.P(0.42f * std::cos(r), 0.42f * std::sin(r));
    d.AddTriangleFilled(tip, right, f.c, col);
    d.AddTriangleFilled(tip, f.c, left, col);
  }
}

void Speaker(ImDrawList& d, const Frame& f, ImU32 col, bool off) {
  d.AddRectFilled(f.P(-0.9f, -0.3f), f.P(-0.45f, 0.3f), col);
  Poly(d, f, {{-0.5f, -0.3f}, {0.05f, -0.8f}, {0.05f, 0.8f}, {-0.5f, 0.3f}}, col);
  if (off) {
    d.AddLine(f.P(0.3f, -0.4f), f.P(0.95f, 0.4f), col, f.s * 0.16f);
    d.AddLine(f.P(0.3f, 0.4f), f.P(0.95f, -0.4f), col, f.s * 0.16f);
    return;
  }
  d.PathArcTo(f.P(0.05f, 0), f.s * 0.45f, -kPi / 3, kPi / 3, 10);
  // Stroking also empties the path, so the second arc starts afresh instead of being joined to the
  // first.
  d.PathStroke(col, 0, f.s * 0.12f);
  d.PathArcTo(f.P(0.05f, 0), f.s * 0.8f, -kPi / 3, kPi / 3, 14);
  d.PathStroke(col, 0, f.s * 0.12f);
}

void Video(ImDrawList& d, const Frame& f, ImU32 col) {
  d.AddRectFilled(f.P(-1, -0.6f), f.P(0.35f, 0.6f), col, f.s * 0.15f);
  Poly(d, f, {{0.35f, -0.15f}, {1, -0.55f}, {1, 0.55f}, {0.35f, 0.15f}}, col);
  Poly(d, f, {{-0.5f, -0.3f}, {0.05f, 0}, {-0.5f, 0.3f}}, kInk);
}

void Hand(ImDrawList& d, const Frame& f, ImU32 col) {
  // A pointing hand: the finger up, the palm below it.
  d.AddRectFilled(f.P(-0.2f, -1), f.P(0.2f, 0.1f), col, f.s * 0.2f);
  d.AddRectFilled(f.P(-0.65f, -0.1f), f.P(0.6f, 0.95f), col, f.s * 0.3f);
  // Both outlines come after both fills; otherwise the palm's fill would hide the lower end of the
  // finger's outline, which reaches 0.2 into the palm.
  d.AddRect(f.P(-0.65f, -0.1f), f.P(0.6f, 0.95f), kInk, f.s * 0.3f, 0, f.s * 0.06f);
  d.AddRect(f.P(-0.2f, -1), f.P(0.2f, 0.1f), kInk, f.s * 0.2f, 0, f.s * 0.06f);
}

void Arrow(ImDrawList& d, const Frame& f, ImU32 col) {
  // The outline is notched at the back, at (-0.05, 0). ImGui fills by fanning triangles from the
  // first point, so the tip has to stay first for the notch to remain open.
  Poly(d, f, {{1, 0}, {-0.3f, -0.85f}, {-0.05f, 0}, {-0.3f, 0.85f}}, col);
}

void Close(ImDrawList& d, const Frame& f, ImU32 col) {
  d.AddCircleFilled(f.c, f.s, IM_COL32(255, 255, 255, 60), 24);
  d.AddLine(f.P(-0.4f, -0.4f), f.P(0.4f, 0.4f), col, f.s * 0.14f);
  d.AddLine(f.P(0.4f, -0.4f), f.P(-0.4f, 0.4f), col, f.s * 0.14f);
}

/// Eight teeth round a wheel with a hole (the window's options button).
void Gear(ImDrawList& d, const Frame& f, ImU32 col) {
  for (int i = 0; i < 8; ++i) {
    // (c, sn) points along the spoke and (-sn, c) across it, so each tooth is 2 * w = 0.4 wide.
    float a = static_cast<float>(i) * kPi / 4, w = 0.2f;
    float c = std::cos(a), sn = std::sin(a);
    // A tooth: a short bar along the spoke, from the wheel's rim outwards.
    Poly(d, f,
         {{0.55f * c - w * sn, 0.55f * sn + w * c},
          {0.95f * c - w * sn, 0.95f * sn + w * c},
          {0.95f * c + w * sn, 0.95f * sn - w * c},
          {0.55f * c + w * sn, 0.55f * sn - w * c}},
         col);
  }
  d.AddCircle(f.c, f.s * 0.5f, col, 24, f.s * 0.3f);
}

void Check(ImDrawList& d, const Frame& f, ImU32 col) {
  d.AddCircleFilled(f.c, f.s, col, 20);
  ImVec2 pts[3] = {f.P(-0.5f, 0), f.P(-0.12f, 0.4f), f.P(0.55f, -0.4f)};
  d.AddPolyline(pts, 3, kInk, 0, f.s * 0.2f);
}
}  // namespace

// substr clamps its length, so a name shorter than the prefix, even an empty one, simply compares
// unequal. Only the prefix is tested: an unknown name after it still gives true here, though
// DrawIcon returns false for it.
bool IsIcon(std::string_view sprite) { return sprite.substr(0, kPrefix.size()) == kPrefix; }

bool DrawIcon(ImDrawList& d, std::string_view sprite, const PixelRect& r, unsigned rgba,
              float degrees) {
  if (!IsIcon(sprite)) return false;
  std::string_view name = sprite.substr(kPrefix.size());
  // The shorter side sets the size: a 100 x 40 rectangle gives a half side of 20 about its centre.
  Frame f{{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, std::min(r.x1 - r.x0, r.y1 - r.y0) / 2};
  f.cosA = std::cos(degrees * kPi / 180);
  f.sinA = std::sin(degrees * kPi / 180);
  ImU32 col = rgba;
  if (name == "coin")
    Coin(d, f);
  else if (name == "gem")
    Gem(d, f);
  else if (name == "lock")
    Lock(d, f, col);
  else if (name == "star")
    Star(d, f, col);
  else if (name == "sound")
    Speaker(d, f, col, false);
  else if (name == "soundOff")
    Speaker(d, f, col, true);
  else if (name == "video")
    Video(d, f, col);
  else if (name == "hand")
    Hand(d, f, col);
  else if (name == "arrow")
    Arrow(d, f, col);
  else if (name == "close")
    Close(d, f, col);
  else if (name == "check")
    Check(d, f, col);
  else if (name == "gear")
    Gear(d, f, col);
  else if (name == "ring") {
    // The top byte of the packed colour is its alpha; the disc gets a third of it (255 becomes 85)
    // and keeps the other channels.
    d.AddCircleFilled(f.c, f.s, (col & 0x00ffffffu) | (((col >> 24) / 3) << 24), 32);
    d.AddCircle(f.c, f.s * 0.96f, col, 32, f.s * 0.08f);
  } else if (name == "knob") {
    d.AddCircleFilled(f.c, f.s, col, 24);
  } else if (name == "glow") {
    // Discs of a fifth of the alpha each, smaller inwards: bright in the middle, soft edges.
    ImU32 part = (col & 0x00ffffffu) | (((col >> 24) / 5) << 24);
    // Alphas build up where the discs overlap: at full tint each has 51 of 255, so the rim shows
    // about 20% and the middle, under all five, about 67%.
    for (float k : {1.0f, 0.8f, 0.62f, 0.46f, 0.3f}) d.AddCircleFilled(f.c, f.s * k, part, 40);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine::backend
