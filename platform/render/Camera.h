#pragma once
// Camera: a perspective view of the scene. The enabled camera tagged "MainCamera" is
// Camera::main(); pointer rays and the window's view come from it.
//
// Command lists attached at a CameraEvent run at that point of the camera's frame, in the
// order they were attached; the window backend runs them, tests read them.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ray.h"
#include "platform/render/CommandBuffer.h"

namespace engine {

template <class T>
class Reflection;

/// Points of a camera's frame where command lists run.
enum class CameraEvent { BeforeForwardOpaque, AfterForwardOpaque, AfterEverything };

class Camera : public Behaviour {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Camera>& r);
  Camera() = default;
  /// Copies the view settings; attached command lists stay with the original.
  Camera(const Camera& other);

  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// The first active, enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();

  /// Width over height of the screen it draws to.
  float aspect() const;
  /// The ray from the camera through a screen point (pixels, origin bottom-left).
  Ray ScreenPointToRay(Vector2 pixels) const;
  /// Screen pixels (origin bottom-left) of a world point; z is the distance along the view.
  Vector3 WorldToScreenPoint(Vector3 world) const;

  /// Attaches `buffer` at `event` (asserts on an empty buffer). Attaching the same list twice
  /// runs it twice, as the engines this mirrors do.
  void AddCommandBuffer(CameraEvent event, CommandBufferPtr buffer);
  /// Detaches every attachment of `buffer` at `event`; nothing happens if it is not there.
  void RemoveCommandBuffer(CameraEvent event, const CommandBufferPtr& buffer);
  void RemoveCommandBuffers(CameraEvent event);
  /// The lists attached at `event`, in attach order.
  std::vector<CommandBufferPtr> GetCommandBuffers(CameraEvent event) const;
  int commandBufferCount() const { return static_cast<int>(attached_.size()); }

 private:
  struct Attached {
    CameraEvent event;
    CommandBufferPtr buffer;
  };
  std::vector<Attached> attached_;
};

}  // namespace engine
