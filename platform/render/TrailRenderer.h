#pragma once
// TrailRenderer: a ribbon left behind a moving object (bullets). Headless builds keep its
// settings only; the window draws the ribbon from them.
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace engine {

template <class T>
class Reflection;

class TrailRenderer : public Renderer {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<TrailRenderer>& r);
  /// Colour along the trail, from the head (0) to the tail (1).
  Gradient colorGradient;
  /// Seconds a point of the trail lasts.
  float time = 0.2f;
  /// Width in world units at the head and at the tail.
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  /// False stops adding new points (the existing ones still fade).
  bool emitting = true;

  /// Drops the points made so far (after a teleport).
  void Clear() { ++clears_; }
  int clearCount() const { return clears_; }

 private:
  int clears_ = 0;
};

}  // namespace engine
