#include "platform/core/Object.h"

#include <atomic>

namespace engine {
namespace {
// Atomic: a scene may be read into a holding world on a loader thread while the frame runs.
std::atomic<uint64_t> g_nextInstanceId{1};
}  // namespace

Object::Object()
    : instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      lifeline_(new detail::Lifeline) {}

Object::Object(std::string name) : Object() { name_ = std::move(name); }

Object::Object(const Object& other) : Object() { name_ = other.name_; }

Object::~Object() {
  // Read first: a graveyard's thread finds it false already and must not write it.
  if (lifeline_->alive) lifeline_->alive = false;
  lifeline_->Release();
}

}  // namespace engine
