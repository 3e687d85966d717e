#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::Workers {

namespace {

int DefaultThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::atomic<int> gThreads{DefaultThreads()};

/// Threads that sleep between calls. A call opens its job to them and works on it itself; it
/// waits only for the chunks a helper has taken, never for a helper to wake up, so a helper
/// the system is slow to schedule (a busy machine) costs nothing. Slot i + 1 is helper i's.
class Pool {
 public:
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Loop(i + 1); });
  }
  ~Pool() {
    stopping_ = true;
    generation_.fetch_add(1);
    generation_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int helpers() const { return static_cast<int>(threads_.size()); }

  void Run(size_t count, size_t grain, const std::function<void(size_t, int)>& fn) {
    // The job is written while it is closed (generation even) and no helper is inside one.
    for (int in; (in = inside_.load()) != 0;) inside_.wait(in);
    fn_ = &fn;
    count_ = count;
    grain_ = grain;
    chunks_ = (count + grain - 1) / grain;
    next_ = 0;
    done_ = 0;
    generation_.fetch_add(1);  // open
    generation_.notify_all();
    Work(0);
    for (size_t d; (d = done_.load()) != chunks_;) done_.wait(d);
    generation_.fetch_add(1);  // closed
  }

 private:
  void Work(int slot) {
    for (;;) {
      size_t chunk = next_.fetch_add(1);
      if (chunk >= chunks_) return;
      size_t begin = chunk * grain_, end = std::min(count_, begin + grain_);
      for (size_t i = begin; i < end; ++i) (*fn_)(i, slot);
      if (done_.fetch_add(1) + 1 == chunks_) done_.notify_one();
    }
  }

  void Loop(int slot) {
    uint32_t seen = 0;
    for (;;) {
      uint32_t g = generation_.load();
      if (stopping_) return;
      if (!(g & 1) || g == seen) {
        generation_.wait(g);
        continue;
      }
      // Joins only if the job is still the one seen open: else it may be being rewritten.
      inside_.fetch_add(1);
      if (generation_.load() == g) {
        seen = g;
        Work(slot);
      }
      if (inside_.fetch_sub(1) == 1) inside_.notify_one();
    }
  }

  // The open job; written by Run only while closed and with no helper inside.
  const std::function<void(size_t, int)>* fn_ = nullptr;
  size_t count_ = 0, grain_ = 1, chunks_ = 0;
  std::atomic<size_t> next_{0};          // the next chunk to take
  std::atomic<size_t> done_{0};          // chunks finished
  std::atomic<uint32_t> generation_{0};  // odd while a job is open
  std::atomic<int> inside_{0};           // helpers between joining a job and leaving it
  std::atomic<bool> stopping_{false};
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
