/*
 * Answers a class-wide query by asking the current holder's renderer afresh on each call.
 */
#include "movement/BoundAirPlane.h"

#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

engine::Bounds BoundAirPlane::Bounds() {
  if (!Instance || !Instance->bounds) return {};
  return Instance->bounds->bounds();
}

void BoundAirPlane::Reflect(engine::Reflection<BoundAirPlane>& r) {
  r.Field("bounds", &BoundAirPlane::bounds);
}
