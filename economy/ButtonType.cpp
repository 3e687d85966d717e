/*
 * Binds a bonus row's two members to the scene keys "type" and "button".
 */
#include "economy/ButtonType.h"

#include "platform/serialization/Reflection.h"
#include "platform/ui/Button.h"

void ButtonType::Reflect(engine::Reflection<ButtonType>& r) {
  r.Field("type", &ButtonType::type);
  r.Field("button", &ButtonType::button);
}
