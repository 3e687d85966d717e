#include "platform/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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

using SpinClock = std::chrono::steady_clock;

/// Sleeps while `word` holds `seen`; may return early.
void SleepWhile(std::atomic<uint32_t>& word, uint32_t seen) {
#if defined(__linux__)
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr,
          0);
#else
  word.wait(seen);
#endif
}

/// Wakes up to `count` of the threads asleep on `word` (SleepWhile), in one system call.
void Wake(std::atomic<uint32_t>& word, int count) {
#if defined(__linux__)
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr,
          nullptr, 0);
#else
  for (int i = 0; i < count; ++i) word.notify_one();
#endif
}

// Threads woken by one wake-up call, the caller's or a woken helper's. Each wake is serial work
// for the thread that makes it (some microseconds a thread, tens on a virtual machine, and the
// caller's critical path), so the caller wakes a couple and each woken helper wakes a couple
// more while the job still has chunks for them: 7 sleepers are up after three rounds, and a
// job of a few chunks wakes no more helpers than it can use.
constexpr int kWakeFanOut = 2;

/// Makes the calling helper a batch thread: once woken it waits for a free core or its turn
/// instead of preempting the thread running there, which is often the caller that woke it
/// (on a machine with no idle core the caller then lost its core inside the wake-up, for
/// milliseconds); and it gives way to interactive work of other processes.
void RunAsBatch() {
#if defined(__linux__) && defined(SCHED_BATCH)
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
#endif
}

/// Warms the calling helper's heap: its first allocation makes the allocator's heap of its own
/// for the thread (glibc gives each thread an arena), and the pages touched here stay with it.
/// Done as the helper starts, so that the jobs' small allocations later (first spread in some
/// battle minutes into the game) reuse these pages instead of growing resident memory then.
void WarmHeap() {
  constexpr size_t kWarm = size_t{64} << 10;  // about what a helper's jobs hold at a time
  auto* block = static_cast<volatile char*>(std::malloc(kWarm));
  if (!block) return;
  for (size_t i = 0; i < kWarm; i += 4096) block[i] = 0;
  std::free(const_cast<char*>(block));
}

std::atomic<uint64_t> gHandoffs{0}, gAlone{0};
std::atomic<uint64_t> gWakes{0}, gWakeNs{0};  // the callers' wake-up calls and their time

// A spinning thread that finds it lost its core for this long (the clock jumped between two
// looks) takes the machine for busy: helpers then sleep at once for a while instead of
// spinning, leaving the cores to whoever has work.
constexpr std::chrono::microseconds kPreempted{200};
constexpr std::chrono::milliseconds kBusyFor{50};
std::atomic<SpinClock::rep> gBusyUntil{0};

bool Busy(SpinClock::time_point now) { return now.time_since_epoch().count() < gBusyUntil.load(); }

/// Spins until `ready()` holds or `budget` has passed; true when it holds. Yields the core
/// every few microseconds, so a thread with work on it runs.
template <class Ready>
bool SpinFor(std::chrono::microseconds budget, Ready&& ready) {
  if (ready()) return true;
  auto now = SpinClock::now();
  const auto until = now + budget;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      Relax();
      if (ready()) return true;
    }
    const auto then = now;
    now = SpinClock::now();
    if (now - then > kPreempted)
      gBusyUntil.store((now + kBusyFor).time_since_epoch().count(), std::memory_order_relaxed);
    if (now >= until) return ready();
    std::this_thread::yield();
  }
}

// How long a thread spins before it sleeps. A frame's parallel phases follow each other within
// microseconds (the crowd's passes, the sort's), so a helper that spins through the gap is
// there for the next one without a wake-up; a longer gap (the game's updates) puts it to sleep.
// Helpers spin only while calls come that close together (the gap before the last call was
// shorter than the spin): a call or two a frame then costs no spinning at all.
// The caller waits for the last chunks the same way (it has nothing else to do).
constexpr std::chrono::microseconds kHelperSpin{50};
constexpr std::chrono::microseconds kCallerSpin{50};
// A helper between two passes of one job waits longer: the next pass is usually most of the
// job, and a helper that left could not come back to it. Bounded, and it yields all along.
constexpr std::chrono::microseconds kBarrierSpin{2000};

/// The job of one call: `passes` functions over one range (one when plain), and its chunks.
struct Job {
  const std::function<void(size_t)>* plain = nullptr;
  const SlotFn* slotted = nullptr;
  size_t passes = 1;
  size_t count = 0, grain = 1, chunks = 0;  // chunks a pass
  void Run(size_t pass, size_t i, int slot) const {
    if (plain)
      (*plain)(i);
    else
      slotted[pass](i, slot);
  }
};

thread_local bool tInCall = false;  // this thread runs a call's indices (nested calls run alone)

/// Sets tInCall for a scope.
struct InCall {
  InCall() { tInCall = true; }
  ~InCall() { tInCall = false; }
};

/// Threads that spin for a moment after each call, then sleep. A call opens its job to them
/// and works on it itself; it waits only for the chunks a helper has taken, never for a helper
/// to wake up, so a helper the system is slow to schedule (a busy machine) costs nothing. The
/// wake-up (a system call) is made only when some helper sleeps, for a couple of them; each
/// woken helper passes it on (kWakeFanOut). Slot i + 1 is helper i's.
///
/// A job's passes run in turn: a thread takes chunks of a pass until none is left, then waits
/// for the pass's last chunks, holding none of the next pass. A helper waits only a moment
/// there and leaves the job if the pass is not done by then; it never sleeps inside a job.
/// Jobs alternate between two places, so a call rewrites the place of the call before the
/// last: a helper late to leave one job delays nobody unless it is still there two calls on.
class Pool {
 public:
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Loop(i + 1); });
  }
  ~Pool() {
    stopping_ = true;
    generation_.fetch_add(1);
    Wake(generation_, static_cast<int>(threads_.size()));
    for (auto& t : threads_) t.join();
  }
  int helpers() const { return static_cast<int>(threads_.size()); }

  void Run(const Job& job) {
    const uint32_t g = generation_.load() + 1;  // this job's, once open
    Place& place = places_[PlaceOf(g)];
    // The place is written while no helper is inside it (it held the call before the last).
    if (!SpinFor(kCallerSpin, [&] { return place.inside.load() == 0; }))
      for (uint32_t in; (in = place.inside.load()) != 0;) place.inside.wait(in);
    place.job = job;
    if (place.passes.size() < job.passes) place.passes = std::vector<Pass>(job.passes);
    for (size_t p = 0; p < job.passes; ++p) place.passes[p].next = 0, place.passes[p].done = 0;
    const auto now = SpinClock::now();
    closeCalls_.store(now - closedAt_ < kHelperSpin, std::memory_order_relaxed);
    generation_.store(g);  // open
    if (sleepers_.load() > 0) WakeFor(place, true);
    Work(place, 0);
    generation_.store(g + 1);  // closed
    closedAt_ = SpinClock::now();
  }

 private:
  /// One pass's counters, each on a line of its own.
  struct Pass {
    alignas(64) std::atomic<size_t> next{0};    // the next chunk to take
    alignas(64) std::atomic<uint32_t> done{0};  // chunks finished
  };
  /// Where a job is held while open, with its passes' counters.
  struct Place {
    Job job;
    std::vector<Pass> passes;
    alignas(64) std::atomic<uint32_t> inside{0};  // helpers between joining and leaving
  };
  static size_t PlaceOf(uint32_t generation) { return (generation >> 1) & 1; }

  /// Wakes sleeping helpers for the open job in `place` while its first pass has chunks
  /// nobody took yet. The caller's wake-ups are timed for the benches.
  void WakeFor(const Place& place, bool caller) {
    const size_t left = place.job.chunks - std::min(place.job.chunks, place.passes[0].next.load());
    if (left == 0 || (!caller && sleepers_.load() == 0)) return;
    const int count = static_cast<int>(std::min<size_t>(kWakeFanOut, left));
    if (!caller) return Wake(generation_, count);
    const auto t0 = SpinClock::now();
    Wake(generation_, count);
    gWakes.fetch_add(1, std::memory_order_relaxed);
    gWakeNs.fetch_add(
        static_cast<uint64_t>(std::chrono::nanoseconds(SpinClock::now() - t0).count()),
        std::memory_order_relaxed);
  }

  /// Every pass in turn: its chunks while any is left, then the wait for its last ones (the
  /// caller's for the last pass is the end of the call). False: a helper left early.
  void Work(Place& place, int slot) {
    const Job& job = place.job;
    for (size_t p = 0; p < job.passes; ++p) {
      Pass& pass = place.passes[p];
      for (size_t chunk; (chunk = pass.next.fetch_add(1)) < job.chunks;) {
        const size_t begin = chunk * job.grain, end = std::min(job.count, begin + job.grain);
        for (size_t i = begin; i < end; ++i) job.Run(p, i, slot);
        if (pass.done.fetch_add(1) + 1 == job.chunks && callerSleeps_.load())
          pass.done.notify_all();
      }
      const auto chunks = static_cast<uint32_t>(job.chunks);
      auto passDone = [&] { return pass.done.load() == chunks; };
      if (slot != 0) {
        if (p + 1 == job.passes || !SpinFor(kBarrierSpin, passDone)) return;
      } else if (!SpinFor(kCallerSpin, passDone)) {
        callerSleeps_ = true;  // before the last look: the last chunk's thread then sees it
        for (uint32_t d; (d = pass.done.load()) != chunks;) pass.done.wait(d);
        callerSleeps_ = false;
      }
    }
  }

  void Loop(int slot) {
    RunAsBatch();
    WarmHeap();
    InCall in;
    uint32_t seen = 0;
    bool woke = false;  // from a sleep: the wake-up is passed on once the job is joined
    auto opened = [&](uint32_t g) { return (g & 1) && g != seen; };
    auto ready = [&] { return stopping_.load() || opened(generation_.load()); };
    for (;;) {
      const bool spin = closeCalls_.load(std::memory_order_relaxed) && !Busy(SpinClock::now());
      if (spin ? !SpinFor(kHelperSpin, ready) : !ready()) {
        sleepers_.fetch_add(1);  // before the last look: the next call then sees it and wakes us
        for (uint32_t g; !stopping_ && !opened(g = generation_.load());) SleepWhile(generation_, g);
        sleepers_.fetch_sub(1);
        woke = true;
      }
      if (stopping_) return;
      const uint32_t g = generation_.load();
      if (!opened(g)) continue;
      // Joins only if the job is still the one seen open: else its place may be rewritten.
      Place& place = places_[PlaceOf(g)];
      place.inside.fetch_add(1);
      if (generation_.load() == g) {
        seen = g;
        if (woke) WakeFor(place, false);
        woke = false;
        Work(place, slot);
      }
      if (place.inside.fetch_sub(1) == 1) place.inside.notify_one();
    }
  }

  Place places_[2];
  std::atomic<bool> callerSleeps_{false};  // the caller sleeps (or is about to) on a pass's end
  SpinClock::time_point closedAt_;         // the end of the last call (the caller's alone)
  std::atomic<bool> closeCalls_{false};    // the gap before the last call was within a spin
  alignas(64) std::atomic<uint32_t> generation_{0};  // odd while a job is open
  std::atomic<bool> stopping_{false};
  std::atomic<int> sleepers_{0};  // helpers asleep (or about to be) on generation_
  std::vector<std::thread> threads_;
};

std::mutex gPoolMutex;  // held for a whole call: one call at a time uses the pool
std::unique_ptr<Pool> gPool;

/// Makes the pool for `threads` unless it has that many already; gPoolMutex held.
void MakePool(int threads) {
  if (gPool && gPool->helpers() == threads - 1) return;
  gPool.reset();
  gPool = std::make_unique<Pool>(threads - 1);
}

/// Chunks of at least `grain` indices, and no more than a few per thread: fewer hand-offs of
/// the shared counter when the caller asked for very small ones.
size_t ChunkSize(size_t count, size_t grain, int threads) {
  const size_t most = static_cast<size_t>(threads) * 8;
  return std::max(grain, (count + most - 1) / most);
}

void Spread(size_t count, size_t grain, Job job) {
  grain = std::max<size_t>(1, grain);
  const int threads = Threads();
  std::unique_lock<std::mutex> lock;
  if (threads > 1 && count > grain && !tInCall)
    lock = std::unique_lock(gPoolMutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    gAlone.fetch_add(1, std::memory_order_relaxed);
    for (size_t pass = 0; pass < job.passes; ++pass)
      for (size_t i = 0; i < count; ++i) job.Run(pass, i, 0);
    return;
  }
  gHandoffs.fetch_add(1, std::memory_order_relaxed);
  MakePool(threads);
  job.count = count;
  job.grain = ChunkSize(count, grain, threads);
  job.chunks = (count + job.grain - 1) / job.grain;
  InCall in;
  gPool->Run(job);
}

}  // namespace

void SetThreads(int threads) {
  gThreads = std::max(1, threads);
  if (gThreads == 1 || tInCall) return;
  // The helpers start now, not on the first frame busy enough to need them.
  if (std::unique_lock lock(gPoolMutex, std::try_to_lock); lock.owns_lock()) MakePool(gThreads);
}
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

void ForPasses(size_t count, std::span<const SlotFn> passes, size_t grain) {
  if (passes.empty()) return;
  Job job;
  job.slotted = passes.data();
  job.passes = passes.size();
  Spread(count, grain, job);
}

Tally Counted() {
  return {gHandoffs.load(std::memory_order_relaxed), gAlone.load(std::memory_order_relaxed),
          gWakes.load(std::memory_order_relaxed),
          static_cast<double>(gWakeNs.load(std::memory_order_relaxed)) / 1000.0};
}

}  // namespace engine::Workers
