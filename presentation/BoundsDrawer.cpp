/*
 * Describes no fields or methods, so the body stays empty.
 */
#include "presentation/BoundsDrawer.h"

#include "platform/serialization/Reflection.h"

void BoundsDrawer::Reflect(engine::Reflection<BoundsDrawer>& /*r*/) {}
