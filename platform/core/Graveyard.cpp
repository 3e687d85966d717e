/*
 * Deletes small batches on the spot and large ones on a worker thread, one batch at a time. The
 * worker doesn't touch reference counts; it fills a LifelineChanges, which comes back through the
 * future. Receive then makes the increases at once, and Release makes the decreases in portions.
 */
#include "platform/core/Graveyard.h"

#include <chrono>
#include <cstdint>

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

Graveyard::Graveyard() = default;
Graveyard::~Graveyard() { Wait(); }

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
    // The pointer is thread-local, so only this worker's counts are diverted into notes. It must
    // stay set until the clear has run every destructor.
    detail::g_lifelineChanges = changes.get();
    dead.clear();
    detail::g_lifelineChanges = nullptr;
    return changes;
  });
}

void Graveyard::Receive() {
  // changes_ holds one batch's notes, so the earlier decreases must all be made before it is
  // replaced.
  Release(SIZE_MAX);  // what an earlier batch left
  changes_ = batch_.get();
  released_ = 0;
  // Every count goes up before any goes down, so none reaches zero early.
  for (detail::Lifeline* l : changes_->acquired) l->Acquire();
}

void Graveyard::Release(size_t limit) {
  if (!changes_) return;
  const std::vector<detail::Lifeline*>& all = changes_->released;
  // Subtracting, rather than adding limit first, keeps SIZE_MAX from overflowing. With 5000
  // decreases and a limit of 2048, successive calls end at 2048, 4096 and 5000.
  const size_t end = all.size() - released_ > limit ? released_ + limit : all.size();
  for (; released_ < end; ++released_) all[released_]->Release();
  if (released_ == all.size()) changes_.reset();
}

void Graveyard::Collect() {
  if (batch_.valid() && batch_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    Receive();
  Release(kCountsPerCollect);
}

void Graveyard::Wait() {
  if (batch_.valid()) Receive();
  Release(SIZE_MAX);
}

}  // namespace engine
