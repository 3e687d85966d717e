/*
 * Queues navigation mesh builds for a thread started on first use, and keeps one tile cache that
 * builds and prefills share. Start and Prefill only fill queues and wake Run, which takes a
 * waiting build first and otherwise lets PrefillStep do one small step. mutex_ guards the queues
 * and buildMutex_ the cache; the two are not held together, so queueing does not wait for a
 * running build.
 */
#include "platform/navigation/detour/NavMeshBuildWorker.h"

namespace engine::detail {

NavMeshBuildWorker::~NavMeshBuildWorker() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  wake_.notify_all();
  thread_.join();
}

std::future<NavMeshBuildResult> NavMeshBuildWorker::Start(
    std::shared_ptr<const NavMeshBuilder> input, const NavMeshBuildSettings& settings,
    int threads) {
  // The task shares ownership of the input, so the triangles live on while the build waits, even
  // if the caller lets go of them.
  std::packaged_task<NavMeshBuildResult()> task(
      [this, input = std::move(input), settings, threads] {
        return BuildHere(*input, settings, threads);
      });
  // Taken before the task is moved into the queue, which leaves this local one empty.
  auto result = task.get_future();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token s) { Run(s); });
  }
  wake_.notify_one();
  return result;
}

NavMeshBuildResult NavMeshBuildWorker::BuildHere(const NavMeshBuilder& input,
                                                 const NavMeshBuildSettings& settings,
                                                 int threads) {
  std::lock_guard lock(buildMutex_);
  NavMeshBuildResult r;
  r.mesh = input.Build(settings, &r.error, threads, &cache_);
  return r;
}

void NavMeshBuildWorker::Prefill(std::shared_ptr<const NavMeshBuilder> input,
                                 const NavMeshBuildSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    prefills_.push_back({std::move(input), settings});
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token s) { Run(s); });
  }
  wake_.notify_one();
}

bool NavMeshBuildWorker::PrefillStep() {
  // With no tiles left, a step takes the next job and only lists its missing tiles; later steps
  // build one each. buildMutex_ is released between them, so BuildHere can get in before a prefill
  // is through.
  if (prefillTiles_.empty()) {
    PrefillJob job;
    {
      std::lock_guard lock(mutex_);
      if (prefills_.empty()) return false;
      job = std::move(prefills_.front());
      prefills_.pop_front();
    }
    std::lock_guard build(buildMutex_);
    auto tiles = MissingTiles(job.settings, job.input->verts(), job.input->tris(), cache_);
    prefillTiles_.assign(std::make_move_iterator(tiles.begin()),
                         std::make_move_iterator(tiles.end()));
    prefillSettings_ = job.settings;
    return true;
  }
  std::lock_guard build(buildMutex_);
  MakeTile(prefillSettings_, prefillTiles_.front(), cache_);
  prefillTiles_.pop_front();
  return true;
}

void NavMeshBuildWorker::Run(std::stop_token stop) {
  for (;;) {
    std::packaged_task<NavMeshBuildResult()> task;
    {
      std::unique_lock lock(mutex_);
      auto ready = [&] { return !queue_.empty() || !prefills_.empty() || !prefillTiles_.empty(); };
      if (!wake_.wait(lock, stop, ready)) return;
      if (!queue_.empty()) {
        task = std::move(queue_.front());
        queue_.pop_front();
      }
    }
    // Builds first; a prefill goes on a tile at a time between them.
    if (task.valid())
      task();
    else
      PrefillStep();
  }
}

}  // namespace engine::detail
