#pragma once
// NavMeshBuildWorker: Recast builds on a thread of their own, in the order they were asked for,
// so that a build never runs inside a frame. The navigation system waits for a build's result
// at the frame it hands the mesh over, never earlier: what the frames see depends on the frame
// counts alone, not on how fast the thread was.
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/navigation/detour/NavMeshBuilder.h"
#include "platform/navigation/detour/NavMeshTiles.h"

namespace engine::detail {

/// What one build gave: the mesh, or nullptr and why not.
struct NavMeshBuildResult {
  std::unique_ptr<NavMeshData> mesh;
  std::string error;
};

class NavMeshBuildWorker {
 public:
  NavMeshBuildWorker() = default;
  /// Waits for the build it is running (if any); builds still queued are dropped.
  ~NavMeshBuildWorker();
  NavMeshBuildWorker(const NavMeshBuildWorker&) = delete;
  NavMeshBuildWorker& operator=(const NavMeshBuildWorker&) = delete;

  /// Queues a build of `input` (shared: the caller keeps it to compare later requests with)
  /// over `threads` threads. The thread starts on the first call. Dropping the future abandons
  /// the result.
  std::future<NavMeshBuildResult> Start(std::shared_ptr<const NavMeshBuilder> input,
                                        const NavMeshBuildSettings& settings, int threads);
  /// Tiles of `input` for later builds, made one by one whenever no build is queued (a build
  /// asked for meanwhile goes first). Nothing waits for them.
  void Prefill(std::shared_ptr<const NavMeshBuilder> input, const NavMeshBuildSettings& settings);
  /// The same build on the calling thread (after the one the worker is running, if any).
  NavMeshBuildResult BuildHere(const NavMeshBuilder& input, const NavMeshBuildSettings& settings,
                               int threads);
  /// Tiles kept from recent builds (read between builds only).
  const NavMeshTileCache& cache() const { return cache_; }

 private:
  void Run(std::stop_token stop);

  std::mutex buildMutex_;  // one build at a time uses the cache
  NavMeshTileCache cache_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::packaged_task<NavMeshBuildResult()>> queue_;
  struct PrefillJob {
    std::shared_ptr<const NavMeshBuilder> input;
    NavMeshBuildSettings settings;
  };
  std::deque<PrefillJob> prefills_;
  // Worker thread only: tiles of the prefill being worked through.
  std::deque<NavMeshTileInput> prefillTiles_;
  NavMeshBuildSettings prefillSettings_;
  bool PrefillStep();
  std::jthread thread_;
};

}  // namespace engine::detail
