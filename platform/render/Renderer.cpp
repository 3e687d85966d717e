#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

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
  // The box's centre and its three half-edges taken up the transform chain: the world box
  // is the centre widened by each half-edge's reach along every axis (the same box as its
  // eight corners give, for half the rotations).
  Bounds local = localBounds();
  Vector3 centre = local.center, e = local.extents;
  Vector3 edges[3] = {{e.x, 0, 0}, {0, e.y, 0}, {0, 0, e.z}};
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Quaternion q = t->localRotation();
    Vector3 s = t->localScale();
    centre = q * Vector3::Scale(centre, s) + t->localPosition();
    for (Vector3& edge : edges) edge = q * Vector3::Scale(edge, s);
  }
  auto reach = [&](auto axis) {
    return std::fabs(axis(edges[0])) + std::fabs(axis(edges[1])) + std::fabs(axis(edges[2]));
  };
  Bounds world;
  world.center = centre;
  world.extents = {reach([](Vector3 v) { return v.x; }), reach([](Vector3 v) { return v.y; }),
                   reach([](Vector3 v) { return v.z; })};
  return world;
}

}  // namespace engine
