#pragma once
// Canvas: the root of an interface. An overlay canvas covers the screen and is laid out for a
// reference width of 1080 units (its height follows the screen's aspect), whatever the pixel
// size; a world-space canvas is a flat panel in the scene (health bars above units), sized
// by its own RectTransform.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace engine {

template <class T>
class Reflection;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Canvas>& r);
  /// Interface units across an overlay canvas.
  static constexpr float kReferenceWidth = 1080.0f;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Higher draws on top, among canvases.
  int sortingOrder = 0;

  bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  /// Size in interface units of an overlay canvas: 1080 wide, as high as the screen's aspect.
  static Vector2 ReferenceSize();
  /// Screen pixels per interface unit of an overlay canvas.
  static float ScaleFactor();
  /// A screen point (pixels, origin bottom-left) in overlay canvas units, and back.
  static Vector2 ScreenToCanvas(Vector2 pixels);
  static Vector2 CanvasToScreen(Vector2 units);
};

}  // namespace engine
