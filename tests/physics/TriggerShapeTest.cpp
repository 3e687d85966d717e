// Trigger overlaps follow the shapes, not their bounding boxes: pairs whose boxes overlap but
// whose shapes stay apart begin nothing, for every kind of shape on either side, turned or not,
// and for the parts of a body made of several colliders.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContactLog.h"
#include "platform/physics/CapsuleCollider.h"

using namespace phystest;
using engine::Vector3;
using engine::World;

namespace {
// A case gives no sizes: Make takes each collider as constructed, so the distances in the case
// table hold only while those default sizes do.
enum class Kind { Sphere, Box, Capsule };

// One side of a pair. Leaving `yaw` out keeps the shape in line with the axes; 45 puts a unit
// box's upright edge on the x axis, 0.707 from the centre, where its face would be at 0.5.
struct Shape {
  Kind kind;
  Vector3 at;
  float yaw = 0;  // degrees about y
};

// Builds one object with a single collider and a ContactLog at the shape's place. `log` may be
// null: the parts of the two-box body are made that way, and that test expects no lines told by
// them.
engine::GameObject& Make(World& w, const char* name, const Shape& s, bool trigger, Log* log) {
  auto& go = w.CreateGameObject(name);
  go.transform().SetPosition(s.at);
  go.transform().SetEulerAngles({0, s.yaw, 0});
  engine::Collider* c = nullptr;
  switch (s.kind) {
    case Kind::Sphere:
      c = &go.AddComponent<engine::SphereCollider>();  // radius 0.5
      break;
    case Kind::Box:
      c = &go.AddComponent<engine::BoxCollider>();  // 1 x 1 x 1
      break;
    case Kind::Capsule:
      c = &go.AddComponent<engine::CapsuleCollider>();  // radius 0.5, height 2 along y
      break;
  }
  c->isTrigger = trigger;
  go.AddComponent<ContactLog>(log);
  return go;
}

// Leaves the order in which the two sides hear a contact out of the comparison. An expected list
// must pass through here too, or be written in alphabetical order already, as in the body test.
Log Sorted(Log log) {
  std::sort(log.begin(), log.end());
  return log;
}

// `overlap` asks for an enter on both sides, not just the trigger's; `what` only names the case
// when it fails.
struct Case {
  const char* what;
  Shape trigger, other;
  bool overlap;
};
}  // namespace

TEST(TriggerShape, OverlapIsDecidedByTheShapesThemselves) {
  // Unit boxes, spheres of radius 0.5, capsules of radius 0.5 and height 2. Every pair that
  // stays apart still has overlapping bounding boxes.
  const Case cases[] = {
      {"sphere by a box's corner, boxes overlapping",
       {Kind::Sphere, {0, 0, 0}},
       {Kind::Box, {0.9f, 0, 0.9f}},
       false},
      {"sphere reaching into a box's face",
       {Kind::Sphere, {0, 0, 0}},
       {Kind::Box, {0.9f, 0, 0}},
       true},
      {"box turned 45 degrees, sphere by its flat side",
       {Kind::Box, {0, 0, 0}, 45},
       {Kind::Sphere, {0.85f, 0, 0.85f}},
       false},
      {"box turned 45 degrees, sphere at its corner",
       {Kind::Box, {0, 0, 0}, 45},
       {Kind::Sphere, {1.1f, 0, 0}},
       true},
      {"capsule beside a box's edge",
       {Kind::Box, {0, 0, 0}},
       {Kind::Capsule, {0.95f, 0, 0.95f}},
       false},
      {"capsule into a box", {Kind::Box, {0, 0, 0}}, {Kind::Capsule, {0.9f, 0, 0}}, true},
      {"capsule by a turned box's flat side",
       {Kind::Box, {0, 0, 0}, 45},
       {Kind::Capsule, {0.85f, 0, 0.85f}},
       false},
      {"capsule at a turned box's corner",
       {Kind::Box, {0, 0, 0}, 45},
       {Kind::Capsule, {0.95f, 0, 0}},
       true},
      {"capsule standing above a box",
       {Kind::Box, {0, 0, 0}},
       {Kind::Capsule, {0, 1.9f, 0}},
       false},
      {"capsule's end cap on a box",
       {Kind::Box, {0, 0, 0}},
       {Kind::Capsule, {0.3f, 1.4f, 0}},
       true},
      {"turned boxes corner to corner",
       {Kind::Box, {0, 0, 0}, 45},
       {Kind::Box, {0.9f, 0, 0.9f}, 45},
       false},
      {"turned box into a box", {Kind::Box, {0, 0, 0}, 45}, {Kind::Box, {1.1f, 0, 0}}, true},
      {"capsules side by side",
       {Kind::Capsule, {0, 0, 0}},
       {Kind::Capsule, {0.72f, 0, 0.72f}},
       false},
      {"capsules end to end, apart",
       {Kind::Capsule, {0, 0, 0}},
       {Kind::Capsule, {0.9f, 1.9f, 0}},
       false},
      {"capsules end to end, caps meeting",
       {Kind::Capsule, {0, 0, 0}},
       {Kind::Capsule, {0.6f, 1.6f, 0}},
       true},
      {"capsules crossing", {Kind::Capsule, {0, 0, 0}}, {Kind::Capsule, {0.95f, 0.5f, 0}}, true},
      {"trigger capsule over a sphere",
       {Kind::Capsule, {0, 0, 0}},
       {Kind::Sphere, {0, 1.4f, 0}},
       true},
      {"trigger capsule by a sphere",
       {Kind::Capsule, {0, 0, 0}},
       {Kind::Sphere, {0.75f, 1.25f, 0}},
       false},
      // A unit's hit box standing on the ground: boxes that meet within the library's margin.
      {"trigger capsule's end cap just above a box",
       {Kind::Capsule, {0, 1.53f, 0}},
       {Kind::Box, {0, 0, 0}},
       false},
      {"trigger capsule's end cap just into a box",
       {Kind::Capsule, {0, 1.47f, 0}},
       {Kind::Box, {0, 0, 0}},
       true},
      {"trigger capsule beside a turned box's corner",
       {Kind::Capsule, {1.22f, 0, 0}},
       {Kind::Box, {0, 0, 0}, 45},
       false},
  };
  for (const Case& c : cases) {
    // A new world and log for each case, so no pair of the case before can add an enter or an
    // exit.
    World world;
    Log log;
    Make(world, "trigger", c.trigger, true, &log);
    Make(world, "other", c.other, false, &log);
    // The first step must begin the pair; the second must add nothing, since the log is compared
    // whole and a repeated enter would fail.
    Frames(world, 2);
    Log expected;
    if (c.overlap) expected = {"trigger enter other", "other enter trigger"};
    EXPECT_EQ(Sorted(log), Sorted(expected)) << c.what;
  }
}

// The colliders are children of one kinematic body. The pad is told the name of the part it meets,
// while the body's own object hears the contact on behalf of its parts.
TEST(TriggerShape, EachPartOfABodyBeginsOnItsOwn) {
  World world;
  Log log;
  auto& unit = world.CreateGameObject("unit");
  unit.AddComponent<engine::Rigidbody>().isKinematic = true;
  unit.AddComponent<ContactLog>(&log);
  // With false the position given to Make is kept as the local one, so the part sits at -2 from
  // the unit and follows when the unit moves.
  Make(world, "left", {Kind::Box, {-2, 0, 0}}, false, nullptr)
      .transform()
      .SetParent(&unit.transform(), false);
  Make(world, "right", {Kind::Box, {2, 0, 0}}, false, nullptr)
      .transform()
      .SetParent(&unit.transform(), false);
  // The right box ends at x = 2.5 and the pad begins at 2.8 - 0.5 = 2.3, so they overlap by 0.2;
  // the left box ends at -1.5, far off.
  auto& pad = Make(world, "pad", {Kind::Sphere, {2.8f, 0, 0}}, true, &log);
  Frames(world, 2);
  EXPECT_EQ(Sorted(Drain(log)), (Log{"pad enter right", "unit enter pad"}))
      << "only the right part reaches";
  // The pad now spans -0.5 to 0.5, one unit short of the inner faces at -1.5 and 1.5.
  pad.transform().SetPosition({0, 0, 0});  // between the parts, touching neither
  Frames(world, 1);
  EXPECT_EQ(Sorted(Drain(log)), (Log{"pad exit right", "unit exit pad"}));
  // Only the unit is moved: the left box lands at 2 - 2 = 0, on the pad, and the right one goes to
  // 4, out of reach.
  unit.transform().SetPosition({2, 0, 0});  // the left part comes over the pad
  Frames(world, 1);
  EXPECT_EQ(Sorted(Drain(log)), (Log{"pad enter left", "unit enter pad"}));
}
