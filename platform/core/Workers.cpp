#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::Workers {

namespace {

int DefaultThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::atomic<int> gThreads{DefaultThreads()};

/// Threads that sleep between calls; a call wakes them with a new generation number.
class Pool {
 public:
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this](std::stop_token s) { Loop(s); });
  }
  ~Pool() {
    for (auto& t : threads_) t.request_stop();
    wake_.notify_all();
  }
  int helpers() const { return static_cast<int>(threads_.size()); }

  void Run(size_t count, size_t grain, const std::function<void(size_t)>& fn) {
    {
      std::lock_guard lock(mutex_);
      fn_ = &fn;
      count_ = count;
      grain_ = grain;
      next_ = 0;
      busy_ = static_cast<int>(threads_.size());
      ++generation_;
    }
    wake_.notify_all();
    Work(fn, count, grain);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    fn_ = nullptr;
  }

 private:
  void Work(const std::function<void(size_t)>& fn, size_t count, size_t grain) {
    for (;;) {
      size_t begin = next_.fetch_add(grain);
      if (begin >= count) return;
      for (size_t i = begin, end = std::min(count, begin + grain); i < end; ++i) fn(i);
    }
  }

  void Loop(std::stop_token stop) {
    unsigned long seen = 0;
    for (;;) {
      const std::function<void(size_t)>* fn;
      size_t count, grain;
      {
        std::unique_lock lock(mutex_);
        if (!wake_.wait(lock, stop, [&] { return generation_ != seen; })) return;
        seen = generation_;
        fn = fn_;
        count = count_;
        grain = grain_;
      }
      Work(*fn, count, grain);
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable done_;
  const std::function<void(size_t)>* fn_ = nullptr;
  size_t count_ = 0, grain_ = 1;
  std::atomic<size_t> next_{0};
  int busy_ = 0;
  unsigned long generation_ = 0;
  std::vector<std::jthread> threads_;  // last: stopped and joined first
};

std::mutex gPoolMutex;  // held for a whole call: one call at a time uses the pool
std::unique_ptr<Pool> gPool;

}  // namespace

void SetThreads(int threads) { gThreads = std::max(1, threads); }
int Threads() { return gThreads; }

void For(size_t count, const std::function<void(size_t)>& fn, size_t grain) {
  grain = std::max<size_t>(1, grain);
  int threads = Threads();
  std::unique_lock lock(gPoolMutex, std::try_to_lock);
  if (threads <= 1 || count <= grain || !lock.owns_lock()) {
    for (size_t i = 0; i < count; ++i) fn(i);
    return;
  }
  if (!gPool || gPool->helpers() != threads - 1) {
    gPool.reset();
    gPool = std::make_unique<Pool>(threads - 1);
  }
  gPool->Run(count, grain, fn);
}

}  // namespace engine::Workers
