#pragma once
// CameraFirstFrame: puts the follow camera of its own object straight on its goal (target
// plus additionalOffset) at the end of the first frame, then switches itself off. A saved
// game continues on a zone far from where the scene placed the camera; without it the first
// frames would show empty sky while the camera glides over from the scene's position. Place
// it after the CameraController on the same object (late steps run in creation order).
#include "platform/core/Behaviour.h"

namespace engine {
template <class T>
class Reflection;
}

class CameraFirstFrame : public engine::Behaviour {
 public:
  /// Scene fields (none).
  static void Reflect(engine::Reflection<CameraFirstFrame>& r);

  void LateUpdate() override;
};
