#pragma once
// Graveyard: deletes a world's dead objects on a thread of its own once their goodbye
// callbacks have run, so a frame that removes a whole zone or scene does not pay for the
// freeing (destructors and the allocator: most of an unload).
//
// What it takes must be dead already (every lifeline marked) and reachable from nothing that
// runs meanwhile: no callbacks, no lists of the world's; objects' destructors must only free
// (a collider's or agent's library part went in its OnDisable). Reference counts the
// destructors change are noted on that thread and made on the ticking thread (Collect), which
// alone counts references; game state never depends on when that happens.
#include <future>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;

class Graveyard {
 public:
  /// Below this many objects a batch is deleted at once: a thread costs more than it saves.
  static constexpr size_t kThreadFrom = 256;
  /// Reference counts Collect makes in one call: a scene's worth of dead lifelines freed in
  /// one frame would bring back part of the cost the thread took away.
  static constexpr size_t kCountsPerCollect = 2048;

  Graveyard();
  /// Waits for the batch being deleted.
  ~Graveyard();
  Graveyard(const Graveyard&) = delete;
  Graveyard& operator=(const Graveyard&) = delete;

  /// Deletes `dead` (retired objects, each with its components), marking each dead first; on
  /// a thread when there are kThreadFrom or more and `threaded`, else at once. From the
  /// ticking thread; waits for the batch before, if that is still being deleted.
  void Take(std::vector<std::unique_ptr<GameObject>> dead, bool threaded);
  /// Makes up to kCountsPerCollect reference counts of a finished batch (never waits). Each
  /// frame.
  void Collect();
  /// Waits for the batch being deleted and makes its counts.
  void Wait();
  /// A batch is being deleted or its counts are still to be made.
  bool busy() const { return batch_.valid() || changes_ != nullptr; }

 private:
  /// Takes the finished batch's counts; every increase is made at once.
  void Receive();
  /// Makes up to `limit` of the decreases left.
  void Release(size_t limit);

  std::future<std::unique_ptr<detail::LifelineChanges>> batch_;
  std::unique_ptr<detail::LifelineChanges> changes_;  // decreases left to make
  size_t released_ = 0;                               // of changes_->released
};

}  // namespace engine
