// Scenarios for the order of lifecycle callbacks in the frame loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

using coretest::LateRecorder;
using coretest::Log;
using coretest::Recorder;
using engine::World;
using support::kPhysicsStep;  // one frame = exactly one physics step

namespace {

// Drives a fresh World by hand, one Tick at a time, and compares what the recorders wrote with an
// exact sequence of callbacks. Drain empties the shared log by swapping it out, so an expectation
// made through it covers just the callbacks since the previous drain. Recorders hold a raw pointer
// to the log, which is why it is declared ahead of the world. The last two tests need no ticks:
// they build small hierarchies and query them by name, path, tag and component type.
Log Drain(Log& log) {
  Log out;
  out.swap(log);
  return out;
}
}  // namespace

TEST(Lifecycle, CreationAwakesAtOnceAndStartsBeforeTheFirstUpdates) {
  Log log;  // outlives the world: teardown logs too
  World world;
  auto& go = world.CreateGameObject("a");
  go.AddComponent<Recorder>(&log, "a");
  // Both callbacks are logged inside AddComponent, before any tick has run.
  EXPECT_EQ(Drain(log), (Log{"a.Awake", "a.OnEnable"}));

  world.Tick(kPhysicsStep);
  EXPECT_EQ(Drain(log), (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  world.Tick(kPhysicsStep);
  EXPECT_EQ(Drain(log), (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, UpdateRunsByExecutionOrderThenCreationOrder) {
  Log log;  // outlives the world: teardown logs too
  World world;
  auto& go = world.CreateGameObject("a");
  // The late recorder is added first on purpose: with creation order alone it would lead the list,
  // so ending up last proves that its execution order of 100 wins.
  go.AddComponent<LateRecorder>(&log, "late");
  go.AddComponent<Recorder>(&log, "first");
  world.CreateGameObject("b").AddComponent<Recorder>(&log, "second");
  world.Tick(kPhysicsStep);
  Log updates;
  // The dot in the suffix matters: "first.FixedUpdate" and "first.LateUpdate" also end in "Update"
  // but not in ".Update".
  for (auto& l : log)
    if (l.ends_with(".Update")) updates.push_back(l);
  EXPECT_EQ(updates, (Log{"first.Update", "second.Update", "late.Update"}));
}

TEST(Lifecycle, ComponentMadeDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Behaviour {
    Log* log = nullptr;
    // Limits the test to one child; otherwise the second tick would log another child's Awake and
    // OnEnable.
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      world().CreateGameObject("child").AddComponent<Recorder>(log, "child");
    }
  };
  Log log;  // outlives the world: teardown logs too
  World world;
  // The log has to be set before the first tick, because Update hands it to the child's recorder,
  // and a recorder with a null log writes nothing.
  world.CreateGameObject("s").AddComponent<Spawner>().log = &log;
  world.Tick(kPhysicsStep);
  // The child wakes in the middle of the frame but gets no LateUpdate in it, although that phase
  // is still to come: callbacks of the frame loop wait for Start.
  EXPECT_EQ(Drain(log), (Log{"child.Awake", "child.OnEnable"}));
  world.Tick(kPhysicsStep);
  EXPECT_EQ(Drain(log),
            (Log{"child.Start", "child.FixedUpdate", "child.Update", "child.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheFrameEndAndEndsEveryCallback) {
  struct Killer : engine::Behaviour {
    engine::Ref<engine::GameObject> victim;
    void Update() override {
      // The Ref tests false once the victim is destroyed, so the killer, which goes on updating,
      // does not destroy it again in the last tick.
      if (victim) world().Destroy(*victim);
    }
  };
  Log log;  // outlives the world: teardown logs too
  World world;
  auto& killer = world.CreateGameObject("killer").AddComponent<Killer>();
  auto& victim = world.CreateGameObject("victim");
  victim.AddComponent<Recorder>(&log, "v");
  auto& child = world.CreateGameObject("child", &victim.transform());
  // The child is never passed to Destroy itself; its callbacks below show that destruction covers
  // the whole subtree.
  child.AddComponent<Recorder>(&log, "c");
  engine::Ref<Recorder> childRecorder = child.GetComponent<Recorder>();
  world.Tick(kPhysicsStep);
  Drain(log);
  // Set after the first frame, so that frame passes without a Destroy call and the victim and
  // child have already started.
  killer.victim = &victim;

  world.Tick(
      kPhysicsStep);  // the killer destroys during Update; the victim still gets its LateUpdate
  // The killer was created first, so v.Update and c.Update run after the Destroy call. At the
  // frame end the callbacks go by phase, parent before child: both OnDisable calls come before
  // either OnDestroy.
  EXPECT_EQ(Drain(log),
            (Log{"v.FixedUpdate", "c.FixedUpdate", "v.Update", "c.Update", "v.LateUpdate",
                 "c.LateUpdate", "v.OnDisable", "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(world.Find("victim"), nullptr);
  world.Tick(kPhysicsStep);
  EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, SetActiveSendsDisableAndEnableThroughTheHierarchy) {
  Log log;  // outlives the world: teardown logs too
  World world;
  auto& parent = world.CreateGameObject("p");
  parent.AddComponent<Recorder>(&log, "p");
  auto& on = world.CreateGameObject("on", &parent.transform());
  on.AddComponent<Recorder>(&log, "on");
  auto& off = world.CreateGameObject("off", &parent.transform());
  // Switched off before the recorder is added; in the other order AddComponent would call Awake at
  // once.
  off.SetActive(false);
  off.AddComponent<Recorder>(&log, "off");  // inactive: not awoken yet
  world.Tick(kPhysicsStep);
  Drain(log);

  parent.SetActive(false);
  // The third object is absent because it was inactive already, so nothing changes for it.
  EXPECT_EQ(Drain(log), (Log{"p.OnDisable", "on.OnDisable"}));
  EXPECT_FALSE(on.activeInHierarchy());
  // Switching off a parent leaves the child's own flag alone, and that flag decides whether the
  // child comes back with the parent.
  EXPECT_TRUE(on.activeSelf());
  world.Tick(kPhysicsStep);
  EXPECT_TRUE(log.empty()) << "switched-off objects get no frame callbacks";

  parent.SetActive(true);
  // Awake is not repeated, and "off" stays silent because its own flag is still false.
  EXPECT_EQ(Drain(log), (Log{"p.OnEnable", "on.OnEnable"}));
  off.SetActive(true);  // first activation: Awake now, Start at the next frame
  EXPECT_EQ(Drain(log), (Log{"off.Awake", "off.OnEnable"}));
  world.Tick(kPhysicsStep);
  // The other two objects have started already, so the one Start of this frame comes ahead of
  // their FixedUpdate calls, although "off" was created last.
  EXPECT_EQ(log.front(), "off.Start");
}

TEST(Lifecycle, DisabledComponentWaitsForItsStartUntilEnabled) {
  Log log;  // outlives the world: teardown logs too
  World world;
  auto& r = world.CreateGameObject("a").AddComponent<Recorder>(&log, "a");
  // Awake and OnEnable have run inside AddComponent by now, so disabling adds an OnDisable but
  // cannot hold those two back.
  r.SetEnabled(false);
  world.Tick(kPhysicsStep);
  EXPECT_EQ(Drain(log), (Log{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r.SetEnabled(true);
  world.Tick(kPhysicsStep);
  // OnEnable comes from SetEnabled itself, before the tick; the tick then delivers the Start that
  // was held back.
  EXPECT_EQ(Drain(log),
            (Log{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, LoadScopeAwakensOnlyOnceWiringIsDone) {
  Log log;  // outlives the world: teardown logs too
  World world;
  {
    // While the scope lives, new components are not awoken; its destructor at the closing brace
    // releases them.
    World::LoadScope scope(world);
    auto& a = world.CreateGameObject("a");
    a.AddComponent<Recorder>(&log, "a");
    auto& hidden = world.CreateGameObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(&log, "hidden");
    EXPECT_TRUE(log.empty());
  }
  // The end of the scope does not wake the hidden recorder: it still waits for its object's first
  // activation.
  EXPECT_EQ(Drain(log), (Log{"a.Awake", "a.OnEnable"}));
}

TEST(Lifecycle, AbandonedLoadLeavesNothing) {
  Log log;  // outlives the world: teardown logs too
  World world;
  {
    World::LoadScope scope(world);
    world.CreateGameObject("a").AddComponent<Recorder>(&log, "a");
    // Called before the scope ends, so the object is dropped without Awake and, never having
    // woken, without OnDestroy.
    scope.Abandon();
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, FindsByNamePathAndTagAmongActiveObjects) {
  World world;
  auto& ui = world.CreateGameObject("UI");
  auto& menu = world.CreateGameObject("Menu", &ui.transform());
  menu.SetTag("Player");
  auto& hidden = world.CreateGameObject("Hidden", &ui.transform());
  hidden.SetActive(false);
  // A bare name matches at any depth, while a name with slashes is followed as a path, with or
  // without the leading slash.
  EXPECT_EQ(world.Find("Menu"), &menu);
  EXPECT_EQ(world.Find("/UI/Menu"), &menu);
  EXPECT_EQ(world.Find("UI/Menu"), &menu);
  // The object exists, but lookups by name pass over inactive ones.
  EXPECT_EQ(world.Find("Hidden"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), &menu);
  EXPECT_TRUE(world.FindGameObjectsWithTag("Nothing").empty());
}

TEST(Lifecycle, GetComponentSearchesSelfParentsAndChildren) {
  World world;
  auto& root = world.CreateGameObject("root");
  // Made without a log, so its callbacks write nothing; here recorders serve just as a type to
  // search for.
  auto& rootRec = root.AddComponent<Recorder>();
  auto& mid = world.CreateGameObject("mid", &root.transform());
  auto& leaf = world.CreateGameObject("leaf", &mid.transform());
  auto& leafRec = leaf.AddComponent<Recorder>();
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &leafRec) << "the object itself comes first";
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &rootRec);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &leafRec);
  mid.SetActive(false);
  // Switching off mid makes the leaf below it inactive too, so the default search finds the root's
  // recorder alone; passing true includes inactive objects.
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}
