#include "economy/GemsUI.h"

#include "platform/serialization/Reflection.h"

void GemsUI::Reflect(engine::Reflection<GemsUI>& r) {
  r.Field("Gems", &GemsUI::Gems);
  r.Method("AddGems", &GemsUI::AddGems);
}
