#include "platform/core/FrameLoop.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {
bool Before(const Component* a, const Component* b) {
  int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
}
}  // namespace

void FrameLoop::Activate(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have switched the object or component off again.
  if (!c.enabled_ || c.onEnableSent_ || !c.gameObject().activeInHierarchy()) return;
  c.onEnableSent_ = true;
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void FrameLoop::Deactivate(Component& c) {
  if (!c.onEnableSent_) return;
  c.onEnableSent_ = false;
  c.OnDisable();
}

void FrameLoop::PropagateActive(GameObject& go, bool parentActive) {
  bool now = parentActive && go.activeSelf_;
  if (now == go.activeInHierarchy_) return;
  go.SetActiveInHierarchy(now);
  if (go.world().loading()) {
    // Callbacks wait for the end of the load; only the flags follow.
    for (Transform* child : std::vector<Transform*>(go.transform().children()))
      PropagateActive(child->gameObject(), now);
    return;
  }
  // Snapshot: a callback may add components or children.
  std::vector<RefBase> comps;
  comps.reserve(go.components_.size());
  for (auto& c : go.components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    auto* c = static_cast<Component*>(r.object());
    if (!c || go.activeInHierarchy_ != now) continue;
    if (now)
      Activate(*c);
    else
      Deactivate(*c);
  }
  for (Transform* child : std::vector<Transform*>(go.transform().children()))
    PropagateActive(child->gameObject(), go.activeInHierarchy_);
}

void FrameLoop::RunStarts() {
  if (startQueue_.empty()) return;
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  std::erase_if(queue, [](const RefBase& r) { return !r; });
  std::sort(queue.begin(), queue.end(), [](const RefBase& a, const RefBase& b) {
    return a.object()->instanceId() < b.object()->instanceId();
  });
  for (auto& r : queue) {
    auto* c = static_cast<Component*>(r.object());
    if (!c) continue;
    c->startQueued_ = false;
    // Switched off again before its start: it waits for its next enable.
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    List(*c);
    c->Start();
  }
}

void FrameLoop::List(Component& c) {
  if (c.listed_) return;
  c.listed_ = true;
  unsigned calls = c.type().callbacks;
  if (calls & kCallsFixedUpdate) Insert(fixed_, &c);
  if (calls & kCallsUpdate) Insert(update_, &c);
  if (calls & kCallsLateUpdate) Insert(late_, &c);
}

void FrameLoop::Insert(std::vector<Component*>& list, Component* c) {
  if (list.empty() || Before(list.back(), c))
    list.push_back(c);
  else
    list.insert(std::upper_bound(list.begin(), list.end(), c, Before), c);
}

namespace {
// Entries between the stages of RunList's look-ahead.
constexpr size_t kListAhead = 8;
// A component's own fields the calls start with: its base and the first of its class's.
constexpr size_t kComponentBytes = 192;

/// Hints that the lines of [p, p + bytes) are wanted soon.
void Fetch(const void* p, size_t bytes) {
  const char* b = static_cast<const char*>(p);
  for (size_t k = 0; k < bytes; k += 64) __builtin_prefetch(b + k);
}
}  // namespace

// In a big scene each call starts on cold memory: the component, then its object, then its
// transform, each known only once the one before has arrived. Walking ahead of the calls, the
// loop asks for them in stages kListAhead entries apart (each stage reads only what the stage
// before brought in), so they arrive while earlier calls run. The hints change nothing else.
// The lists only change in RunStarts and Forget, never during these loops.
template <class Call>
void FrameLoop::RunList(const std::vector<Component*>& list, Call call) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 3 * kListAhead < n) Fetch(list[i + 3 * kListAhead], kComponentBytes);
    if (i + 2 * kListAhead < n)
      __builtin_prefetch(&list[i + 2 * kListAhead]->gameObject_->transform_);
    if (i + kListAhead < n) Fetch(list[i + kListAhead]->gameObject_->transform_, sizeof(Transform));
    Component* c = list[i];
    if (c->runnable_) call(*c);
  }
}

void FrameLoop::RunFixedUpdate() {
  RunList(fixed_, [](Component& c) { c.FixedUpdate(); });
}

void FrameLoop::RunUpdate() {
  RunList(update_, [](Component& c) { c.Update(); });
}

void FrameLoop::RunLateUpdate() {
  RunList(late_, [](Component& c) { c.LateUpdate(); });
}

void FrameLoop::Forget(const std::vector<Component*>& dying) {
  // A component sits in the lists exactly while it is listed: unlisting the dying marks them,
  // and one sweep of each list drops the marked, keeping the others' order.
  bool any = false;
  for (Component* c : dying)
    if (c->listed_) {
      c->listed_ = false;
      any = true;
    }
  if (!any) return;
  auto drop = [](std::vector<Component*>& list) {
    std::erase_if(list, [](const Component* c) { return !c->listed_; });
  };
  drop(fixed_);
  drop(update_);
  drop(late_);
}

}  // namespace engine
