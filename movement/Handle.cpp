/*
 * Offers no scene fields; the shared transform is set in Awake.
 */
#include "movement/Handle.h"

#include "platform/serialization/Reflection.h"

void Handle::Reflect(engine::Reflection<Handle>& /*r*/) {}
