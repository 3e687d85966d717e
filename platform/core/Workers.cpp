#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::Workers {

namespace {

int DefaultThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::atomic<int> gThreads{DefaultThreads()};

/// A short pause inside a spin loop (the core's hint that this is one).
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

/// Spins until `ready()` holds or `budget` has passed; true when it holds.
template <class Ready>
bool SpinFor(std::chrono::microseconds budget, Ready&& ready) {
  if (ready()) return true;
  const auto until = std::chrono::steady_clock::now() + budget;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      Relax();
      if (ready()) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
    std::this_thread::yield();  // a busy machine: let a thread with work have the core
  }
}

// How long a thread spins before it sleeps. A frame's parallel phases follow each other within
// microseconds (the crowd's passes, the sort's), so a helper that spins through the gap is
// there for the next one without a wake-up; a longer gap (the game's updates) puts it to sleep.
constexpr std::chrono::microseconds kHelperSpin{50};
constexpr std::chrono::microseconds kCallerSpin{50};

/// The job of one call: a range, its chunk size, and the function over it.
struct Job {
  const std::function<void(size_t)>* plain = nullptr;
  const std::function<void(size_t, int)>* slotted = nullptr;
  size_t count = 0, grain = 1, chunks = 0;
  void Run(size_t i, int slot) const {
    if (plain)
      (*plain)(i);
    else
      (*slotted)(i, slot);
  }
};

/// Threads that spin for a moment after each call, then sleep. A call opens its job to them
/// and works on it itself; it waits only for the chunks a helper has taken, never for a helper
/// to wake up, so a helper the system is slow to schedule (a busy machine) costs nothing. The
/// wake-up (a system call) is made only when some helper sleeps, once for all of them, and the
/// caller spins for the last chunks before it sleeps. Slot i + 1 is helper i's.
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

  void Run(const Job& job) {
    // The job is written while it is closed (generation even) and no helper is inside one.
    if (!SpinFor(kCallerSpin, [this] { return inside_.load() == 0; }))
      for (uint32_t in; (in = inside_.load()) != 0;) inside_.wait(in);
    job_ = job;
    next_ = 0;
    done_ = 0;
    generation_.fetch_add(1);  // open
    if (sleepers_.load() > 0) generation_.notify_all();
    Work(0);
    WaitForChunks();
    generation_.fetch_add(1);  // closed
  }

 private:
  void Work(int slot) {
    const size_t chunks = job_.chunks, grain = job_.grain, count = job_.count;
    for (;;) {
      size_t chunk = next_.fetch_add(1);
      if (chunk >= chunks) return;
      size_t begin = chunk * grain, end = std::min(count, begin + grain);
      for (size_t i = begin; i < end; ++i) job_.Run(i, slot);
      if (done_.fetch_add(1) + 1 == chunks && callerSleeps_.load()) done_.notify_one();
    }
  }

  void WaitForChunks() {
    const uint32_t chunks = static_cast<uint32_t>(job_.chunks);
    if (SpinFor(kCallerSpin, [&] { return done_.load() == chunks; })) return;
    callerSleeps_ = true;  // before the last look: the last helper then sees it and wakes us
    for (uint32_t d; (d = done_.load()) != chunks;) done_.wait(d);
    callerSleeps_ = false;
  }

  void Loop(int slot) {
    uint32_t seen = 0;
    auto opened = [&](uint32_t g) { return (g & 1) && g != seen; };
    for (;;) {
      if (!SpinFor(kHelperSpin, [&] { return stopping_.load() || opened(generation_.load()); })) {
        sleepers_.fetch_add(1);  // before the last look: the next call then sees it and wakes us
        for (uint32_t g; !stopping_ && !opened(g = generation_.load());) generation_.wait(g);
        sleepers_.fetch_sub(1);
      }
      if (stopping_) return;
      uint32_t g = generation_.load();
      if (!opened(g)) continue;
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
  // What spinning threads read sits apart from the counters the working ones write.
  Job job_;
  alignas(64) std::atomic<size_t> next_{0};    // the next chunk to take
  alignas(64) std::atomic<uint32_t> done_{0};  // chunks finished
  std::atomic<bool> callerSleeps_{false};
  alignas(64) std::atomic<uint32_t> generation_{0};  // odd while a job is open
  std::atomic<bool> stopping_{false};
  alignas(64) std::atomic<uint32_t> inside_{0};  // helpers between joining a job and leaving it
  std::atomic<int> sleepers_{0};                 // helpers asleep (or about to be) on generation_
  std::vector<std::thread> threads_;
};

std::mutex gPoolMutex;  // held for a whole call: one call at a time uses the pool
std::unique_ptr<Pool> gPool;

/// Chunks of at least `grain` indices, and no more than a few per thread: fewer hand-offs of
/// the shared counter when the caller asked for very small ones.
size_t ChunkSize(size_t count, size_t grain, int threads) {
  const size_t most = static_cast<size_t>(threads) * 8;
  return std::max(grain, (count + most - 1) / most);
}

void Spread(size_t count, size_t grain, Job job) {
  grain = std::max<size_t>(1, grain);
  int threads = Threads();
  std::unique_lock lock(gPoolMutex, std::try_to_lock);
  if (threads <= 1 || count <= grain || !lock.owns_lock()) {
    for (size_t i = 0; i < count; ++i) job.Run(i, 0);
    return;
  }
  if (!gPool || gPool->helpers() != threads - 1) {
    gPool.reset();
    gPool = std::make_unique<Pool>(threads - 1);
  }
  job.count = count;
  job.grain = ChunkSize(count, grain, threads);
  job.chunks = (count + job.grain - 1) / job.grain;
  gPool->Run(job);
}

}  // namespace

void SetThreads(int threads) { gThreads = std::max(1, threads); }
int Threads() { return gThreads; }
int MachineThreads() { return DefaultThreads(); }

void For(size_t count, const std::function<void(size_t)>& fn, size_t grain) {
  Job job;
  job.plain = &fn;
  Spread(count, grain, job);
}

void ForSlots(size_t count, const std::function<void(size_t, int)>& fn, size_t grain) {
  Job job;
  job.slotted = &fn;
  Spread(count, grain, job);
}

}  // namespace engine::Workers
