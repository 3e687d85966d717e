#pragma once
// Renderer: the base of everything drawn with materials (mesh, skinned mesh, trail).
//
// Materials: `materials` holds what the scene set, shared with other renderers. `material()`
// and `GetMaterials()` give this renderer its own copies, made on first access and put in
// place of the shared ones (later `sharedMaterial()` reads the copy); changing a copy leaves
// every other renderer alone. A property block adds per-renderer values on top of shared
// materials without copying them.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

template <class T>
class Reflection;

class Renderer : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Renderer>& r);
  Renderer() = default;
  /// Copies the materials and the property block; the copy shares every material (a copy
  /// made by the original is shared too) until it asks for its own.
  Renderer(const Renderer& other);

  /// Scene data: the materials drawn, one per sub-mesh; entries may be empty.
  std::vector<MaterialPtr> materials;

  /// This renderer's own copy of the first material (made on first access); empty when the
  /// renderer has no material.
  MaterialPtr material();
  /// Own copies of every material, made on first access.
  const std::vector<MaterialPtr>& GetMaterials();
  /// Draws `m` as the first material, shared as given (no copy).
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

  MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  void SetSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials; }
  void SetSharedMaterials(std::vector<MaterialPtr> list);
  void SetMaterials(std::vector<MaterialPtr> list) { SetSharedMaterials(std::move(list)); }
  /// True when slot `index` holds a copy this renderer made.
  bool OwnsMaterial(size_t index) const;

  /// Replaces this renderer's per-renderer values (an empty block clears them).
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  /// Copies this renderer's per-renderer values into `out` (cleared first).
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  /// The world-space box around what is drawn: the local box taken through the transform.
  Bounds bounds() const;
  /// The box in the renderer's own space; zero size at the origin by default.
  virtual Bounds localBounds() const { return {}; }

 private:
  MaterialPtr& OwnCopy(size_t index);
  std::vector<const Material*> own_;  // copies made by this renderer (identity only)
  MaterialPropertyBlock block_;
};

}  // namespace engine
