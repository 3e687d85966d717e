/*
 * Tidies a frame's list of interface items, maps it to window units and describes it as JSON.
 * Settle edits the frame in place: it first drops items hidden under later ones, so that they no
 * longer count as obstacles, then finds room for the world labels or drops them. InWindow works on
 * a copy, and LayoutJson writes whatever frame it is given, in list order.
 */
#include "platform/backend/UiFrame.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/backend/UiIcons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::backend {

namespace {
// Half a unit of tolerance on each side, so a small rounding difference at an edge does not keep a
// covered item.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x0 >= outer.x0 - 0.5f && inner.x1 <= outer.x1 + 0.5f &&
         inner.y0 >= outer.y0 - 0.5f && inner.y1 <= outer.y1 + 0.5f;
}

bool Covers(const UiItem& over) {
  if (over.world) return false;       // world canvases are not sorted by depth
  if (over.angle != 0) return false;  // a turned item covers less than its rectangle
  bool plain = over.kind == UiItem::Kind::Shade ||
               (over.kind == UiItem::Kind::Image && !over.filled && !IsIcon(over.sprite));
  return plain && over.color.a >= kCoverAlpha;
}

/// Keeps the items whose `keep` is set, in order.
void Compact(std::vector<UiItem>& items, const std::vector<bool>& keep) {
  size_t n = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!keep[i]) continue;
    if (n != i) items[n] = std::move(items[i]);
    ++n;
  }
  items.resize(n);
}

bool Empty(const PixelRect& r) { return r.x1 - r.x0 < 0.5f || r.y1 - r.y0 < 0.5f; }

/// Step 1 of Settle: items wholly under a later cover are dropped.
void DropCovered(std::vector<UiItem>& items) {
  std::vector<bool> keep(items.size(), true);
  for (size_t j = 0; j < items.size(); ++j) {
    if (!Covers(items[j])) continue;
    // Only earlier items are tested against the cover. An item dropped here has already had its
    // own turn as a cover, since j has passed it.
    for (size_t i = 0; i < j; ++i)
      if (keep[i] && Inside(items[i].rect, items[j].rect)) keep[i] = false;
  }
  Compact(items, keep);
}

PixelRect Shifted(PixelRect r, float dx, float dy) {
  return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

/// Step 2 of Settle: world labels moved clear of the obstacles and of each other.
void PlaceWorldLabels(UiFrame& frame, float margin) {
  std::vector<PixelRect> taken;
  for (const UiItem& item : frame.items)
    if (!item.world && item.color.a > 0.05f && !Empty(item.rect)) taken.push_back(item.rect);
  std::vector<size_t> labels;
  for (size_t i = 0; i < frame.items.size(); ++i)
    if (frame.items[i].world && frame.items[i].kind == UiItem::Kind::Text) labels.push_back(i);
  // The label with the smaller depth chooses its place first; equal depths keep their list order,
  // so the outcome is repeatable.
  std::stable_sort(labels.begin(), labels.end(),
                   [&](size_t a, size_t b) { return frame.items[a].depth < frame.items[b].depth; });
  const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
  std::vector<bool> dropped(frame.items.size(), false);
  for (size_t index : labels) {
    UiItem& label = frame.items[index];
    PixelRect r = label.rect;
    float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, lh = r.y1 - r.y0;
    // Judged before the shift below, so a label whose centre lies outside the window is dropped,
    // not pulled in to the edge.
    bool onScreen = cx >= 0 && cx <= w && cy >= 0 && cy <= h;
    // Kept inside the margins (a label wider than the window cannot be).
    float dx = std::max(margin - r.x0, 0.0f) - std::max(r.x1 - (w - margin), 0.0f);
    float dy = std::max(margin - r.y0, 0.0f) - std::max(r.y1 - (h - margin), 0.0f);
    r = Shifted(r, dx, dy);
    bool fits = onScreen && r.x0 >= margin - 0.5f && r.x1 <= w - margin + 0.5f;
    bool placed = false;
    // Up or down in steps of half a line, up to two lines from where it stands.
    for (int step = 0; fits && step <= 8 && !placed; ++step) {
      // Tries the spot itself, then up and down in turn. With lh 20 the moves are 0, -10, 10, -20,
      // 20 and so on to -40 and 40; negative is up, as y grows downwards here.
      float move = lh * 0.5f * static_cast<float>((step + 1) / 2) * (step % 2 ? -1.0f : 1.0f);
      PixelRect tried = Shifted(r, 0, move);
      if (tried.y0 < margin - 0.5f || tried.y1 > h - margin + 0.5f) continue;
      bool clear = std::none_of(taken.begin(), taken.end(),
                                [&](const PixelRect& t) { return Overlap(tried, t); });
      if (!clear) continue;
      label.rect = tried;
      // A placed label becomes an obstacle for the labels after it.
      taken.push_back(tried);
      placed = true;
    }
    if (!placed) dropped[index] = true;
  }
  // Compact wants the items to keep, so the marks are inverted; items that are not world text were
  // never marked and stay.
  dropped.flip();
  Compact(frame.items, dropped);
}

const char* KindName(UiItem::Kind kind) {
  switch (kind) {
    case UiItem::Kind::Image:
      return "image";
    case UiItem::Kind::Text:
      return "text";
    case UiItem::Kind::Slider:
      return "slider";
    case UiItem::Kind::Shade:
      return "shade";
    case UiItem::Kind::Preview:
      return "preview";
  }
  return "image";
}
}  // namespace

std::string PathOf(const UiItem& item) {
  if (!item.path.empty() || !item.source) return item.path;
  std::string path;
  // Walks from the object up to its root, putting each name in front: Label under Canvas gives
  // /Label, then /Canvas/Label.
  for (const Transform* t = &item.source->transform(); t; t = t->parent())
    path.insert(0, "/" + t->gameObject().name());
  return path;
}

// The comparisons are strict: with slack 0, rectangles that only share an edge do not overlap.
// With slack 1, one ending at x 10 and one starting at x 9 do not either.
bool Overlap(const PixelRect& a, const PixelRect& b, float slack) {
  return a.x0 < b.x1 - slack && b.x0 < a.x1 - slack && a.y0 < b.y1 - slack && b.y0 < a.y1 - slack;
}

void Settle(UiFrame& frame, float margin) {
  DropCovered(frame.items);
  PlaceWorldLabels(frame, margin);
}

UiFrame InWindow(const UiFrame& frame, const ScreenView& view) {
  UiFrame out = frame;
  out.width = view.windowWidth;
  out.height = view.windowHeight;
  for (UiItem& item : out.items) {
    item.rect = view.ToWindow(item.rect);
    // A font size is a height, so it takes the vertical scale, like the rectangle's y.
    item.fontPixels *= view.scaleY();
  }
  return out;
}

std::string LayoutJson(const UiFrame& frame) {
  nlohmann::json items = nlohmann::json::array();
  for (const UiItem& item : frame.items) {
    nlohmann::json j = {{"kind", KindName(item.kind)},
                        {"path", PathOf(item)},
                        {"rect", {item.rect.x0, item.rect.y0, item.rect.x1, item.rect.y1}},
                        {"world", item.world}};
    if (item.kind == UiItem::Kind::Text) j["text"] = item.text;
    if (!item.sprite.empty()) j["sprite"] = item.sprite;
    if (item.angle != 0) j["angle"] = item.angle;
    items.push_back(std::move(j));
  }
  nlohmann::json out = {{"width", frame.width}, {"height", frame.height}, {"items", items}};
  return out.dump(1);
}

}  // namespace engine::backend
