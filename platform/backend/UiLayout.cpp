#include "platform/backend/UiLayout.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::backend {

CanvasMapping::CanvasMapping(const Canvas& canvas, const Camera* camera, int height)
    : height_(height) {
  if (!canvas.isWorldSpace()) {
    scale_ = Canvas::ScaleFactor();
    return;
  }
  // A world canvas faces the camera: its rectangle is drawn flat at its projected centre,
  // as large as its world size appears at that distance.
  const Transform& t = canvas.gameObject().transform();
  auto* rt = canvas.GetComponent<RectTransform>();
  Vector3 screen = camera ? camera->WorldToScreenPoint(t.position()) : Vector3{};
  if (!camera || !rt || screen.z <= camera->nearClipPlane) {
    visible_ = false;
    return;
  }
  world_ = true;
  depth_ = screen.z;
  float halfFov = camera->fieldOfView * std::numbers::pi_v<float> / 360.0f;
  float pixelsPerUnit = static_cast<float>(height) / (2.0f * screen.z * std::tan(halfFov));
  scale_ = pixelsPerUnit * t.lossyScale().x;
  // Its children's canvas rectangles are measured from wherever the root's own rectangle
  // sits (a root with no rectangle above it is placed on the reference area).
  Rect placed = rt->CanvasRect();
  Vector2 own{-rt->pivot.x * placed.width, -rt->pivot.y * placed.height};  // rt->rect()'s corner
  originX_ = screen.x + (own.x - placed.x) * scale_;
  originY_ = screen.y + (own.y - placed.y) * scale_;
}

PixelRect CanvasMapping::Map(const RectTransform& rt) const { return Map(rt.CanvasRect()); }

PixelRect CanvasMapping::Map(const Rect& r) const {
  float left = originX_ + r.x * scale_, bottom = originY_ + r.y * scale_;
  float top = bottom + r.height * scale_;
  return {left, static_cast<float>(height_) - top, left + r.width * scale_,
          static_cast<float>(height_) - bottom};
}

PixelRect AdCloseButton(int width, int height) {
  ScreenRect r = AdvertCloseRect(width, height);
  return {r.x0, r.y0, r.x1, r.y1};
}

}  // namespace engine::backend
