#include "platform/core/Graveyard.h"

#include <chrono>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace detail {
struct LifelineChanges {
  std::vector<Lifeline*> acquired, released;
};
thread_local constinit LifelineChanges* g_lifelineChanges = nullptr;
void NoteAcquire(Lifeline* l) { g_lifelineChanges->acquired.push_back(l); }
void NoteRelease(Lifeline* l) { g_lifelineChanges->released.push_back(l); }
}  // namespace detail

namespace {
void Apply(detail::LifelineChanges& changes) {
  // Every count goes up before any goes down, so none reaches zero early.
  for (detail::Lifeline* l : changes.acquired) l->Acquire();
  for (detail::Lifeline* l : changes.released) l->Release();
}
}  // namespace

void Graveyard::Take(std::vector<std::unique_ptr<GameObject>> dead, bool threaded) {
  if (!threaded || dead.size() < kThreadFrom) {
    dead.clear();
    return;
  }
  Wait();
  // Marked here: the ticking thread reads these flags through references meanwhile.
  for (auto& go : dead) {
    go->MarkDead();
    for (const auto& c : go->components()) c->MarkDead();
  }
  batch_ = std::async(std::launch::async, [dead = std::move(dead)]() mutable {
    auto changes = std::make_unique<detail::LifelineChanges>();
    detail::g_lifelineChanges = changes.get();
    dead.clear();
    detail::g_lifelineChanges = nullptr;
    return changes;
  });
}

void Graveyard::Collect() {
  if (batch_.valid() && batch_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    Wait();
}

void Graveyard::Wait() {
  if (!batch_.valid()) return;
  std::unique_ptr<detail::LifelineChanges> changes = batch_.get();
  Apply(*changes);
}

}  // namespace engine
