#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace engine::Workers {

namespace {

int DefaultThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::atomic<int> gThreads{DefaultThreads()};

/// Threads that sleep between calls, each on its own semaphore: a call wakes only as many as
/// its chunks can use, and waits for those to finish.
class Pool {
 public:
  explicit Pool(int helpers) : helpers_(helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Loop(i); });
  }
  ~Pool() {
    stopping_ = true;
    for (auto& h : helpers_) h.go.release();
    for (auto& t : threads_) t.join();
  }
  int helpers() const { return static_cast<int>(helpers_.size()); }

  void Run(size_t count, size_t grain, const std::function<void(size_t, int)>& fn) {
    fn_ = &fn;
    count_ = count;
    grain_ = grain;
    next_ = 0;
    const size_t chunks = (count + grain - 1) / grain;
    const int woken = static_cast<int>(std::min<size_t>(helpers_.size(), chunks - 1));
    busy_ = woken;
    for (int i = 0; i < woken; ++i) helpers_[i].go.release();
    Work(0);
    for (int left; (left = busy_.load()) != 0;) busy_.wait(left);
  }

 private:
  struct Helper {
    std::binary_semaphore go{0};
  };

  void Work(int slot) {
    for (;;) {
      size_t begin = next_.fetch_add(grain_);
      if (begin >= count_) return;
      for (size_t i = begin, end = std::min(count_, begin + grain_); i < end; ++i) (*fn_)(i, slot);
    }
  }

  void Loop(int index) {
    for (;;) {
      helpers_[index].go.acquire();
      if (stopping_) return;
      Work(index + 1);
      if (busy_.fetch_sub(1) == 1) busy_.notify_one();
    }
  }

  // Set by Run before it releases the helpers (the release orders the writes).
  const std::function<void(size_t, int)>* fn_ = nullptr;
  size_t count_ = 0, grain_ = 1;
  std::atomic<size_t> next_{0};
  std::atomic<int> busy_{0};
  std::atomic<bool> stopping_{false};
  std::vector<Helper> helpers_;
  std::vector<std::thread> threads_;
};

std::mutex gPoolMutex;  // held for a whole call: one call at a time uses the pool
std::unique_ptr<Pool> gPool;

}  // namespace

void SetThreads(int threads) { gThreads = std::max(1, threads); }
int Threads() { return gThreads; }
int MachineThreads() { return DefaultThreads(); }

void For(size_t count, const std::function<void(size_t)>& fn, size_t grain) {
  ForSlots(
      count, [&fn](size_t i, int) { fn(i); }, grain);
}

void ForSlots(size_t count, const std::function<void(size_t, int)>& fn, size_t grain) {
  grain = std::max<size_t>(1, grain);
  int threads = Threads();
  std::unique_lock lock(gPoolMutex, std::try_to_lock);
  if (threads <= 1 || count <= grain || !lock.owns_lock()) {
    for (size_t i = 0; i < count; ++i) fn(i, 0);
    return;
  }
  if (!gPool || gPool->helpers() != threads - 1) {
    gPool.reset();
    gPool = std::make_unique<Pool>(threads - 1);
  }
  gPool->Run(count, grain, fn);
}

}  // namespace engine::Workers
