#pragma once
// Workers: how many threads the engine's parallel work may use, and a pool that spreads an
// index range over them. Work split this way must give the same result for any thread count:
// each index writes only its own slots, and whatever is merged is merged in index order after
// the call.
//
//   engine::Workers::SetThreads(8);          // the front end, from --threads
//   engine::Workers::For(items.size(), [&](size_t i) { out[i] = Work(items[i]); });
//
// A call that reaches the pool (a hand-off) costs a few microseconds on a quiet machine (see
// `bench_scale pool`); a pass over fewer items than that pays for stays on the caller's thread
// (each caller's own threshold). Back-to-back passes over one range are cheaper as one
// ForPasses call than as separate calls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace engine::Workers {

/// Threads for parallel work, at least 1 (1: everything on the calling thread). Default: the
/// machine's cores (the pool then made on the first call that needs it). Set between frames:
/// the pool is made for the new count at once, so its helpers start, and warm heaps of their
/// own, before any frame needs them (resident memory then does not step up in the first busy
/// frame, minutes into a game).
void SetThreads(int threads);
int Threads();
/// The machine's cores (at least 1).
int MachineThreads();

/// Calls fn(i) for every i below `count` and returns once all are done, on up to Threads()
/// threads, the caller's among them. Indices are taken in chunks of at least `grain` (at
/// least 1), larger when that leaves each thread several chunks still. From the main thread
/// only; a call while another is running (from another thread, or nested) runs its whole
/// range on its own thread. The helpers spin a moment after each call before they sleep, so
/// calls in quick succession (a frame's phases) cost no wake-up.
void For(size_t count, const std::function<void(size_t)>& fn, size_t grain = 1);

/// As For, and fn(i, slot) learns which thread runs it: slots 0 .. Threads() - 1, each held by
/// one thread for the whole call (0 is the caller's), so fn may use scratch kept per slot
/// without locks. The scratch must not change the result: which slot takes an index varies.
void ForSlots(size_t count, const std::function<void(size_t, int)>& fn, size_t grain = 1);

/// As ForSlots for each of `passes` in turn over the same range, in one hand-off: pass k + 1
/// starts only once every index of pass k is done (a barrier between them), so a pass may read
/// anything the passes before it wrote. On one thread: every index of pass 0, then of pass 1...
using SlotFn = std::function<void(size_t, int)>;
void ForPasses(size_t count, std::span<const SlotFn> passes, size_t grain = 1);

/// Calls counted since the start of the process, for the benches: `handoffs` reached the pool
/// (helpers took part), `alone` ran on the caller's thread (one thread, a range within one
/// chunk, or the pool busy). A ForPasses call counts once. `wakes`: hand-offs that found
/// helpers asleep and woke some (a system call on the caller's thread), `wakeUs` the caller's
/// time in those calls, microseconds.
struct Tally {
  uint64_t handoffs = 0, alone = 0, wakes = 0;
  double wakeUs = 0;
};
Tally Counted();

}  // namespace engine::Workers
