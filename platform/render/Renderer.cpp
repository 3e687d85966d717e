#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>

#include "platform/core/Transform.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), materials(other.materials), block_(other.block_) {}

bool Renderer::OwnsMaterial(size_t index) const {
  if (index >= materials.size() || !materials[index]) return false;
  return std::find(own_.begin(), own_.end(), materials[index].get()) != own_.end();
}

MaterialPtr& Renderer::OwnCopy(size_t index) {
  MaterialPtr& slot = materials[index];
  if (slot && !OwnsMaterial(index)) {
    slot = std::make_shared<Material>(*slot);
    slot->SetName(slot->name() + " (Instance)");
    own_.push_back(slot.get());
  }
  return slot;
}

MaterialPtr Renderer::material() { return materials.empty() ? nullptr : OwnCopy(0); }

const std::vector<MaterialPtr>& Renderer::GetMaterials() {
  for (size_t i = 0; i < materials.size(); ++i) OwnCopy(i);
  return materials;
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (materials.empty()) materials.emplace_back();
  materials.front() = std::move(m);
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> list) { materials = std::move(list); }

Bounds Renderer::bounds() const {
  Bounds local = localBounds();
  Vector3 lo = local.min(), hi = local.max();
  const Transform& t = transform();
  Bounds world(t.TransformPoint(lo), Vector3::zero());
  for (int i = 1; i < 8; ++i) {
    Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    world.Encapsulate(t.TransformPoint(corner));
  }
  return world;
}

}  // namespace engine
