#pragma once
// CameraController: the follow camera. Each late step it closes on its target plus
// additionalOffset at rate `smooth` and holds the fixed angle `rotationMap`; on a won zone it
// zooms in on the hero for 1 s and stays zoomed until ResetOffset.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
}

class CameraController : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<CameraController>& r);

  /// Set at creation, only on an object tagged "MainCamera" (the win sequence needs it).
  static inline engine::Ref<CameraController> Instance;
  /// The zoom's full travel from startOffset: 4 units down, 2 along +z.
  static constexpr engine::Vector3 kZoom{0, -4, 2};
  static constexpr float kZoomSeconds = 1;

  engine::Ref<engine::Transform> target;  // the hero, or the rewarded battle unit
  engine::Vector3 additionalOffset;       // from the target to the camera's goal
  engine::Vector3 rotationMap;            // fixed local Euler angles, degrees
  float smooth = 5;                       // follow rate, per second
  engine::MaterialPtr skybox;             // sky while this camera is enabled
  engine::MaterialPtr _lateMat;           // sky from before, given back when disabled
  engine::Vector3 startOffset;            // additionalOffset as the scene set it

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Zooms on the hero (called by the win sequence); the routine ends after 1 s of game time.
  engine::RoutineHandle ZoomToPlayer();
  /// Back to the scene's offset (the player continues from the win popup).
  void ResetOffset() { additionalOffset = startOffset; }

 private:
  engine::Routine Zoom();
};
