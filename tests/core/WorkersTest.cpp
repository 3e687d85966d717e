// The worker pool: every index runs exactly once, a slot belongs to one thread for a whole
// call, and the hand-offs hold up under calls in quick succession, after the helpers fell
// asleep, nested, from a second thread, and across a change of the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Workers.h"

namespace {

namespace Workers = engine::Workers;

/// Restores the thread count a test changed.
struct KeepThreads {
  int before = Workers::Threads();
  ~KeepThreads() { Workers::SetThreads(before); }
};

/// Runs ForSlots over `count` indices and checks each ran once, on a slot in range, and that
/// no slot was shared by two threads; returns the number of distinct slots used.
int CheckOneCall(size_t count, size_t grain) {
  const int threads = Workers::Threads();
  std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[count + 1]());
  std::vector<std::atomic<std::thread::id>> owner(static_cast<size_t>(threads));
  std::atomic<int> badSlot{0}, shared{0};
  Workers::ForSlots(
      count,
      [&](size_t i, int slot) {
        runs[i].fetch_add(1);
        if (slot < 0 || slot >= threads) {
          badSlot.fetch_add(1);
          return;
        }
        std::thread::id none{}, me = std::this_thread::get_id();
        auto& o = owner[static_cast<size_t>(slot)];
        if (!o.compare_exchange_strong(none, me) && none != me) shared.fetch_add(1);
      },
      grain);
  int wrong = 0;
  for (size_t i = 0; i < count; ++i) wrong += runs[i].load() != 1;
  EXPECT_EQ(wrong, 0) << count << " indices, grain " << grain << ", " << threads << " threads";
  EXPECT_EQ(badSlot.load(), 0);
  EXPECT_EQ(shared.load(), 0) << "a slot was used by two threads in one call";
  int used = 0;
  for (auto& o : owner) used += o.load() != std::thread::id{};
  return used;
}

TEST(Workers, EveryIndexRunsOnceOnASlotOfItsOwnForAnyThreadsSizeAndGrain) {
  KeepThreads keep;
  for (int threads : {1, 2, 3, 8}) {
    for (size_t count : {0, 1, 31, 32, 33, 1000, 100000}) {
      for (size_t grain : {0, 1, 32, 5000}) {
        Workers::SetThreads(threads);
        int used = CheckOneCall(count, grain);
        // One thread, or a range within one chunk: the caller alone.
        if (threads == 1 || count <= std::max<size_t>(grain, 1)) {
          EXPECT_LE(used, 1);
        }
      }
    }
  }
}

TEST(Workers, ThousandsOfSmallCallsInARowEachSeeTheirOwnRange) {
  KeepThreads keep;
  Workers::SetThreads(8);
  std::vector<int> out(512);
  for (int call = 0; call < 5000; ++call) {
    const size_t n = 64 + static_cast<size_t>(call % 7) * 64;
    Workers::For(
        n, [&](size_t i) { out[i] = call; }, 8);
    for (size_t i = 0; i < n; ++i)
      if (out[i] != call) {
        ADD_FAILURE() << "call " << call << ": index " << i << " holds " << out[i];
        return;
      }
  }
}

TEST(Workers, CallsAfterTheHelpersFellAsleepStillComplete) {
  KeepThreads keep;
  Workers::SetThreads(4);
  for (int round = 0; round < 5; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // well past their spin
    CheckOneCall(4096, 16);
  }
}

// The caller wakes only a couple of sleeping helpers and each passes the wake-up on: a call
// with a chunk for every thread, each chunk held until all threads have one, gets every
// helper out of its sleep (a wake-up not passed on leaves some asleep until the deadline).
TEST(Workers, EverySleepingHelperIsWokenForACallWithWorkForAll) {
  KeepThreads keep;
  for (int threads : {3, 8}) {
    Workers::SetThreads(threads);
    for (int round = 0; round < 3; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));  // well past their spin
      std::atomic<int> in{0};
      std::atomic<bool> late{false};
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      Workers::For(
          static_cast<size_t>(threads),
          [&](size_t) {
            in.fetch_add(1);
            while (in.load() < threads && std::chrono::steady_clock::now() < deadline)
              std::this_thread::yield();
            if (in.load() < threads) late = true;
          },
          1);
      EXPECT_FALSE(late.load()) << threads << " threads, round " << round
                                << ": some helpers slept through the call";
    }
  }
}

TEST(Workers, ANestedCallOrOneFromAnotherThreadRunsItsRangeOnItsOwnThread) {
  KeepThreads keep;
  Workers::SetThreads(4);
  std::atomic<int> inner{0}, innerOffCaller{0};
  Workers::For(
      64,
      [&](size_t) {
        const auto me = std::this_thread::get_id();
        Workers::For(
            8,
            [&](size_t) {
              inner.fetch_add(1);
              if (std::this_thread::get_id() != me) innerOffCaller.fetch_add(1);
            },
            1);
      },
      1);
  EXPECT_EQ(inner.load(), 64 * 8);
  EXPECT_EQ(innerOffCaller.load(), 0);

  // A second thread calls while the main thread's call holds the pool.
  std::atomic<bool> started{false}, release{false};
  std::atomic<int> second{0};
  std::thread other;
  Workers::For(
      4,
      [&](size_t i) {
        if (i != 0) return;
        other = std::thread([&] {
          started = true;
          Workers::For(
              100, [&](size_t) { second.fetch_add(1); }, 1);
          release = true;
        });
        while (!release) std::this_thread::yield();
      },
      1);
  other.join();
  EXPECT_TRUE(started.load());
  EXPECT_EQ(second.load(), 100);
}

TEST(Workers, AChangeOfThreadCountBetweenCallsTakesEffect) {
  KeepThreads keep;
  for (int threads : {8, 2, 8, 1, 3}) {
    Workers::SetThreads(threads);
    int most = 0;
    for (int call = 0; call < 50; ++call) most = std::max(most, CheckOneCall(20000, 1));
    EXPECT_LE(most, threads);
  }
}

// Passes in one call: each pass reads what other indices wrote in the passes before it (new
// values every call), so a pass begun early (no barrier) or an index run twice or skipped
// shows in the results.
TEST(Workers, PassesInOneCallEachSeeEveryWriteOfThePassesBefore) {
  KeepThreads keep;
  for (int threads : {1, 2, 8}) {
    Workers::SetThreads(threads);
    for (size_t count : {0, 1, 33, 1000, 20000}) {
      std::vector<uint64_t> a(count), b(count), c(count);
      std::vector<std::atomic<int>> runs(count);
      uint64_t call = 0;
      const Workers::SlotFn passes[] = {
          [&](size_t i, int) { a[i] = i + call; },
          [&](size_t i, int) { b[i] = a[count - 1 - i] + a[(i * 7919) % count]; },
          [&](size_t i, int) {
            c[i] = b[count - 1 - i] * 3 + b[i];
            runs[i].fetch_add(1);
          },
      };
      int wrong = 0;
      for (call = 1; call <= 20; ++call) {
        Workers::ForPasses(count, passes, 16);
        auto bOf = [&](size_t i) { return count - 1 - i + (i * 7919) % count + 2 * call; };
        for (size_t i = 0; i < count; ++i) wrong += c[i] != bOf(count - 1 - i) * 3 + bOf(i);
      }
      for (size_t i = 0; i < count; ++i) wrong += runs[i].load() != 20;
      EXPECT_EQ(wrong, 0) << count << " indices, " << threads << " threads";
    }
  }
}

TEST(Workers, ACallCountsAsOneHandOffOrAsRunAlone) {
  KeepThreads keep;
  using Counts = std::pair<uint64_t, uint64_t>;  // hand-offs, run alone
  auto delta = [](auto&& call) {
    const Workers::Tally before = Workers::Counted();
    call();
    const Workers::Tally after = Workers::Counted();
    return Counts(after.handoffs - before.handoffs, after.alone - before.alone);
  };
  const Workers::SlotFn passes[] = {[](size_t, int) {}, [](size_t, int) {}, [](size_t, int) {}};
  auto three = [&] { Workers::ForPasses(1000, passes, 8); };
  auto small = [] {
    Workers::For(
        8, [](size_t) {}, 8);
  };
  Workers::SetThreads(4);
  EXPECT_EQ(delta(three), (Counts{1, 0}));
  EXPECT_EQ(delta(small), (Counts{0, 1}));
  Workers::SetThreads(1);
  EXPECT_EQ(delta(three), (Counts{0, 1}));
}

}  // namespace
