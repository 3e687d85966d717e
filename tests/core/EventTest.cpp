// Scenarios for Event: order, snapshots, destroyed owners, removal.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

using engine::Event;
using engine::World;

// The listeners write to one shared list, so the order of its entries is the order of the calls.
// The middle one has no owner or name, which shows that owned and free listeners share a single
// sequence.
TEST(Event, CallsListenersInSubscriptionOrderWithArguments) {
  World world;
  auto& a = world.CreateGameObject("a").AddComponent<coretest::Recorder>();
  Event<int, int> ev;
  std::vector<std::string> calls;
  ev.AddListener(&a, "First",
                 [&](int x, int y) { calls.push_back("first " + std::to_string(x + y)); });
  ev.AddListener([&](int x, int) { calls.push_back("free " + std::to_string(x)); });
  ev.AddListener(&a, "Last", [&](int, int y) { calls.push_back("last " + std::to_string(y)); });
  // With 2 and 3 the first listener records the sum 5, the free one only x = 2, and the last only
  // y = 3, so swapped or lost arguments would show up in the strings.
  ev.Invoke(2, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 5", "free 2", "last 3"}));
}

TEST(Event, InvokeWorksOnASnapshotOfTheList) {
  World world;
  auto& a = world.CreateGameObject("a").AddComponent<coretest::Recorder>();
  Event<> ev;
  std::vector<std::string> calls;
  // While it runs, this listener adds "Late" and removes "Removed". The first Invoke still calls
  // "Removed" and does not yet reach "Late", because it goes through the list as it stood when the
  // call began.
  ev.AddListener(&a, "Adder", [&] {
    calls.push_back("adder");
    ev.AddListener(&a, "Late", [&] { calls.push_back("late"); });
    ev.RemoveListener(&a, "Removed");
  });
  ev.AddListener(&a, "Removed", [&] { calls.push_back("removed"); });
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "removed"}))
      << "changes during a call take effect from the next call";
  calls.clear();
  // Adder has to go before the second call, or it would record itself again and subscribe another
  // "Late". With it gone, the one "Late" added during the first call is all that remains.
  ev.RemoveListener(&a, "Adder");
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(Event, SkipsListenersOfDestroyedOwners) {
  World world;
  auto& keep = world.CreateGameObject("keep").AddComponent<coretest::Recorder>();
  auto& gone = world.CreateGameObject("gone");
  Event<bool> ev;
  int keepCalls = 0, goneCalls = 0;
  ev.AddListener(&gone.AddComponent<coretest::Recorder>(), "OnFlag", [&](bool) { ++goneCalls; });
  ev.AddListener(&keep, "OnFlag", [&](bool) { ++keepCalls; });
  // Destroy leaves the object alive until the frame ends, so the Invoke before the Tick still
  // reaches both listeners. The Invoke after it reaches only `keep`, which gives 1 call against 2.
  world.Destroy(gone);
  ev.Invoke(true);
  EXPECT_EQ(goneCalls, 1) << "still alive until the frame's end";
  world.Tick(0.02f);
  ev.Invoke(true);
  EXPECT_EQ(goneCalls, 1);
  EXPECT_EQ(keepCalls, 2);
}

TEST(Event, RemovesOnlyTheNamedOperationOfThatOwner) {
  World world;
  auto& a = world.CreateGameObject("a").AddComponent<coretest::Recorder>();
  auto& b = world.CreateGameObject("b").AddComponent<coretest::Recorder>();
  Event<> ev;
  std::string calls;
  ev.AddListener(&a, "X", [&] { calls += "aX "; });
  ev.AddListener(&a, "Y", [&] { calls += "aY "; });
  ev.AddListener(&b, "X", [&] { calls += "bX "; });
  // Owner and name must both match for a removal: "Y" of the same owner and "X" of the other owner
  // stay subscribed.
  ev.RemoveListener(&a, "X");
  ev.Invoke();
  EXPECT_EQ(calls, "aY bX ");
}

TEST(Event, PersistentListenersCallMethodsByNameFirst) {
  struct Target : engine::Behaviour {
    // A local class cannot use the test's local variables, so the component reaches the list of
    // calls through this pointer, which must be set before the event is invoked.
    std::vector<std::string>* calls = nullptr;
  };
  World world;
  auto& target = world.CreateGameObject("t").AddComponent<Target>();
  std::vector<std::string> calls;
  target.calls = &calls;
  // The persistent entry below names its method by string, so the method has to be entered in the
  // type's table under that same name before Invoke. std::get<bool> relies on the entry carrying a
  // bool, here `true`.
  engine::TypeOf<Target>().methods["UpgradeHp"] = [](engine::Component& c,
                                                     const engine::CallArg& arg) {
    static_cast<Target&>(c).calls->push_back(std::get<bool>(arg) ? "hp true" : "hp false");
  };
  Event<> ev;
  // Added before the persistent entry, yet expected after it: persistent listeners run ahead of
  // those added in code, whatever the order of subscription.
  ev.AddListener([&] { calls.push_back("code"); });
  ev.persistent.push_back({&target, "UpgradeHp", true});
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"hp true", "code"}));
}

TEST(Event, ManyOwnersComingAndGoingDoNotPileUp) {
  World world;
  Event<> ev;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 20; ++i) {
      auto& go = world.CreateGameObject("unit");
      // The owner here is the game object itself rather than a component. In all 50 * 20 = 1000
      // listeners are added and the event is never invoked, so keeping the list short cannot
      // depend on a call.
      ev.AddListener(&go, "Leave", [] {});
      world.Destroy(go);
    }
    world.Tick(0.02f);
  }
  // The bound is loose on purpose: some dead listeners may linger between clean-ups, but nowhere
  // near all 1000.
  EXPECT_LT(ev.listenerCount(), 100u) << "dead listeners are dropped as the list grows";
}
