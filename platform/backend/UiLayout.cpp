#include "platform/backend/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::backend {

CanvasMapping::CanvasMapping(const Canvas& canvas, const Camera* camera, int height)
    : height_(height) {
  if (!canvas.isWorldSpace()) {
    scale_ = Canvas::ScaleFactor();
    return;
  }
  // A world canvas faces the camera: its rectangle is drawn flat at its projected centre,
  // as large as its world size appears at that distance.
  const Transform& t = canvas.gameObject().transform();
  auto* rt = canvas.GetComponent<RectTransform>();
  Vector3 screen = camera ? camera->WorldToScreenPoint(t.position()) : Vector3{};
  if (!camera || !rt || screen.z <= camera->nearClipPlane) {
    visible_ = false;
    return;
  }
  world_ = true;
  depth_ = screen.z;
  float halfFov = camera->fieldOfView * std::numbers::pi_v<float> / 360.0f;
  float pixelsPerUnit = static_cast<float>(height) / (2.0f * screen.z * std::tan(halfFov));
  scale_ = pixelsPerUnit * t.lossyScale().x;
  // Its children's canvas rectangles are measured from wherever the root's own rectangle
  // sits (a root with no rectangle above it is placed on the reference area).
  Rect placed = rt->CanvasRect();
  Vector2 own{-rt->pivot.x * placed.width, -rt->pivot.y * placed.height};  // rt->rect()'s corner
  originX_ = screen.x + (own.x - placed.x) * scale_;
  originY_ = screen.y + (own.y - placed.y) * scale_;
}

PixelRect CanvasMapping::Map(const RectTransform& rt) const {
  Rect r = rt.CanvasRect();
  float left = originX_ + r.x * scale_, bottom = originY_ + r.y * scale_;
  float top = bottom + r.height * scale_;
  return {left, static_cast<float>(height_) - top, left + r.width * scale_,
          static_cast<float>(height_) - bottom};
}

namespace {
/// A canvas of the scene and the nearest canvas above it (an index into the same list).
struct CanvasEntry {
  const Canvas* canvas;
  int outer;  // -1: none above
};

/// The first canvas of every object below `t`, in scene order, active or not.
void Gather(const Transform& t, int outer, std::vector<CanvasEntry>& out) {
  if (const auto* canvas = t.gameObject().GetComponent<Canvas>()) {
    out.push_back({canvas, outer});
    outer = static_cast<int>(out.size()) - 1;
  }
  for (const Transform* child : t.children()) Gather(*child, outer, out);
}

/// Every canvas of the scene, gathered again only once the hierarchy has changed (a scene
/// of a thousand health bars is mostly objects without one).
const std::vector<CanvasEntry>& AllCanvases(const World& world) {
  static World::HierarchyStamp stamp;
  static std::vector<CanvasEntry> entries;
  if (world.HierarchyChangedSince(stamp)) {
    entries.clear();
    for (const Transform* root : world.roots()) Gather(*root, -1, entries);
  }
  return entries;
}
}  // namespace

std::vector<const Canvas*> CanvasesInDrawOrder(const World& world) {
  const std::vector<CanvasEntry>& all = AllCanvases(world);
  std::vector<const Canvas*> out;
  for (const CanvasEntry& e : all) {
    if (!e.canvas->enabled() || !e.canvas->gameObject().activeInHierarchy()) continue;
    // A canvas below an enabled one draws with it (objects above an active one are active).
    bool nested = false;
    for (int o = e.outer; o >= 0 && !nested; o = all[static_cast<size_t>(o)].outer)
      nested = all[static_cast<size_t>(o)].canvas->enabled();
    if (!nested) out.push_back(e.canvas);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->isWorldSpace() != b->isWorldSpace()) return a->isWorldSpace();
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

PixelRect AdCloseButton(int width, int height) {
  float side = std::max(48.0f, 0.12f * static_cast<float>(std::min(width, height)));
  float margin = side * 0.3f;
  float right = static_cast<float>(width) - margin;
  return {right - side, margin, right, margin + side};
}

}  // namespace engine::backend
