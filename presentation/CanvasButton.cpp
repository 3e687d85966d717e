/*
 * Exposes the interactable switch and the click event to scene data.
 */
#include "presentation/CanvasButton.h"

#include "platform/serialization/Reflection.h"

void CanvasButton::Reflect(engine::Reflection<CanvasButton>& r) {
  r.Field("interactable", &CanvasButton::interactable);
  r.Field("onClick", &CanvasButton::onClick);
}
