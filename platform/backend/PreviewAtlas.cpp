#include "platform/backend/PreviewAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/SceneCollector.h"
#include "platform/backend/UiFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

namespace engine::backend {

namespace {
// The view of every preview: a little from above and from its right.
constexpr float kPitchDegrees = 18, kYawDegrees = -30;
// Share of the tile's half side the preview's bounding sphere fills.
constexpr float kFill = 0.8f;

/// Enabled mesh renderers of `go` and of its children that are not interface elements.
void MeshesBelow(const GameObject& go, std::vector<const MeshRenderer*>& out) {
  if (!go.activeInHierarchy()) return;
  if (auto* r = go.GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh) out.push_back(r);
  const Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i).gameObject();
    if (!child.GetComponent<RectTransform>()) MeshesBelow(child, out);
  }
}
}  // namespace

void PreviewAtlas::Reserve(ImFontAtlas& atlas) {
  // The region and its padding must fit the atlas's width (ImGui picks 512 for the font).
  atlas.TexDesiredWidth = std::max(atlas.TexDesiredWidth, 2 * kColumns * kTilePixels);
  rect_ = atlas.AddCustomRectRegular(kColumns * kTilePixels, kRows * kTilePixels);
}

bool PreviewAtlas::Place(ImFontAtlas& atlas) {
  placed_ = false;
  if (rect_ < 0 || !atlas.IsBuilt()) return false;
  const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(rect_);
  if (!r || !r->IsPacked()) return false;
  x_ = r->X;
  y_ = r->Y;
  texW_ = atlas.TexWidth;
  texH_ = atlas.TexHeight;
  placed_ = true;
  return true;
}

std::array<float, 4> PreviewAtlas::TileUv(int tile) const {
  float x = static_cast<float>(x_ + (tile % kColumns) * kTilePixels);
  float y = static_cast<float>(y_ + (tile / kColumns) * kTilePixels);
  auto w = static_cast<float>(texW_), h = static_cast<float>(texH_);
  return {x / w, y / h, (x + kTilePixels) / w, (y + kTilePixels) / h};
}

void PreviewAtlas::Collect(const UiFrame& frame) {
  for (auto& list : instances_) list.clear();
  count_ = 0;
  for (const UiItem& item : frame.items)
    if (item.kind == UiItem::Kind::Preview && item.tile >= 0 && item.tile < kTiles && item.source)
      AddPreview(item);
}

void PreviewAtlas::AddPreview(const UiItem& item) {
  std::vector<const MeshRenderer*> meshes;
  MeshesBelow(*item.source, meshes);
  if (meshes.empty()) return;
  Bounds all = meshes.front()->bounds();
  for (const MeshRenderer* r : meshes) all.Encapsulate(r->bounds());
  float radius = all.extents.magnitude();
  if (radius <= 0) return;
  // Tile centre in atlas pixels, y growing upwards from the region's first row (negated).
  float cx = static_cast<float>(x_ + (item.tile % kColumns) * kTilePixels) + kTilePixels / 2.0f;
  float cy = -(static_cast<float>(y_ + (item.tile / kColumns) * kTilePixels) + kTilePixels / 2.0f);
  float k = kFill * (kTilePixels / 2.0f) / radius;
  glm::mat4 place = glm::translate(glm::mat4(1), {cx, cy, 0});
  place = glm::rotate(place, glm::radians(kPitchDegrees), {1, 0, 0});
  place = glm::rotate(place, glm::radians(kYawDegrees), {0, 1, 0});
  place = glm::scale(place, glm::vec3(k));
  place = glm::translate(place, {-all.center.x, -all.center.y, -all.center.z});
  for (const MeshRenderer* r : meshes) {
    MeshInstance inst = InstanceOf(*r, *r->mesh);
    glm::mat4 model = place * glm::make_mat4(inst.model.data());
    std::copy(glm::value_ptr(model), glm::value_ptr(model) + 16, inst.model.begin());
    inst.color[3] = 1;
    instances_[static_cast<size_t>(r->mesh->primitive())].push_back(inst);
  }
  ++count_;
}

}  // namespace engine::backend
