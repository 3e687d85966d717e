#include "platform/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), lifeline_(new detail::Lifeline) {}

Object::Object(std::string name) : Object() { name_ = std::move(name); }

Object::Object(const Object& other) : Object() { name_ = other.name_; }

Object::~Object() {
  lifeline_->alive = false;
  lifeline_->Release();
}

}  // namespace engine
