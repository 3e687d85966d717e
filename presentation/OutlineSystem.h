#pragma once
// OutlineSystem: the outlined objects of the game camera. Keeps the enabled OutlineObj set and,
// on every change, rebuilds one command list ("Outline Buffer") that the camera runs before
// its opaque geometry: every outline draw first, then every clear draw.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeOnly.h"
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

  // Everything here is found or made at creation (Awake); a copy makes its own.
  engine::RuntimeOnly<engine::Ref<engine::Camera>> cam;  // on this object
  engine::RuntimeOnly<engine::MaterialPtr> clearPass;    // "Custom/ClearPass"
  engine::RuntimeOnly<engine::MaterialPtr> writePass;    // "Custom/ObjOutline"
  /// Enabled outlines, no duplicates.
  engine::RuntimeOnly<std::vector<engine::Ref<OutlineObj>>> outlines;
  engine::RuntimeOnly<engine::CommandBufferPtr> outlineBuffer;
  engine::RuntimeOnly<bool> isInited;
  engine::RuntimeOnly<bool> isDestroy;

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
