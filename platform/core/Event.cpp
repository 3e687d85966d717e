/*
 * Passes a scene-data listener to its target, or does nothing once that is destroyed.
 */
#include "platform/core/Event.h"

#include "platform/core/Component.h"

namespace engine::detail {

void InvokePersistent(const PersistentCall& call) {
  if (Component* target = call.target.get()) target->CallMethod(call.method, call.arg);
}

}  // namespace engine::detail
