#pragma once
// OutlineSystem: the outlined objects of the game camera. Keeps the enabled OutlineObj set and,
// on every change, rebuilds one command list ("Outline Buffer") that the camera runs before
// its opaque geometry: every outline draw first, then every clear draw.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Camera;
}
class OutlineObj;

class OutlineSystem : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<OutlineSystem>& r);

  static inline engine::Ref<OutlineSystem> Instance;

  OutlineSystem() = default;
  /// Copies settings only: the copy makes its own materials and list.
  OutlineSystem(const OutlineSystem& other) : engine::Behaviour(other) {}

  engine::Ref<engine::Camera> cam;                // on this object, found at creation
  engine::MaterialPtr clearPass;                  // "Custom/ClearPass"
  engine::MaterialPtr writePass;                  // "Custom/ObjOutline"
  std::vector<engine::Ref<OutlineObj>> outlines;  // enabled outlines, no duplicates
  engine::CommandBufferPtr outlineBuffer;
  bool isInited = false;
  bool isDestroy = false;

  void Awake() override;
  void OnDisable() override { Clear(); }
  void OnDestroy() override { isDestroy = true; }

  /// Adds `o` (once), then rebuilds.
  void Add(OutlineObj& o);
  /// Removes `o`, then rebuilds.
  void Remove(OutlineObj& o);

 private:
  void UpdateRender();
  void Clear();
};
