#include "platform/ui/ScreenLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace engine {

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

ScreenRect AdvertCloseRect(int width, int height) {
  float side = std::max(48.0f, 0.12f * static_cast<float>(std::min(width, height)));
  float margin = side * 0.3f;
  float right = static_cast<float>(width) - margin;
  return {right - side, margin, right, margin + side};
}

}  // namespace engine
