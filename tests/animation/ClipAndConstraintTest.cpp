// Scenarios for the simple clip player and the look-at constraint.
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/LookAtConstraint.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

using namespace engine;
using support::Frames;
using support::kFrameTime;

TEST(Animation, PlaysItsDefaultClipWhenSwitchedOnForTheClipLength) {
  World world;
  GameObject& flag = world.CreateGameObject("Flag");
  // Switching on is what starts the default clip, so the object stays off until the clip and its
  // length are set.
  flag.SetActive(false);
  auto& anim = flag.AddComponent<Animation>();
  anim.clip = "Raise";
  anim.clipLength = 0.5f;
  flag.SetActive(true);
  EXPECT_TRUE(anim.IsPlaying("Raise"));
  // The two checks lie either side of the 0.5 s end, at 29 and 31 frames, so rounding in the
  // summed frame times cannot upset them.
  Frames(world, 29, kFrameTime);
  EXPECT_TRUE(anim.isPlaying());
  Frames(world, 2, kFrameTime);
  EXPECT_FALSE(anim.isPlaying());

  // Play without a name starts the default clip again. Looping, it outlasts its length many times,
  // and a refused name leaves it running.
  anim.looping = true;
  EXPECT_TRUE(anim.Play());
  Frames(world, 120, kFrameTime);
  EXPECT_TRUE(anim.isPlaying());
  EXPECT_FALSE(anim.Play("Wave")) << "not one of its clips";
  EXPECT_EQ(anim.playingClip(), "Raise");
}

TEST(LookAtConstraint, TurnsTowardsTheWeightedCentreOfLiveSources) {
  World world;
  auto& turret = world.CreateGameObject("Turret").AddComponent<LookAtConstraint>();
  GameObject& left = world.CreateGameObject("Left");
  left.transform().SetPosition({-10, 0, 10});
  GameObject& right = world.CreateGameObject("Right");
  right.transform().SetPosition({10, 0, 10});

  // The sources mirror each other about the z axis, so equal weights average to (0, 0, 10),
  // straight ahead. AddSource returns the new source's index, which SetSource uses below.
  turret.AddSource({&left.transform(), 1});
  EXPECT_EQ(turret.AddSource({&right.transform(), 1}), 1);
  world.Tick(kFrameTime);
  Vector3 f = turret.transform().forward();
  EXPECT_NEAR(f.x, 0, 1e-4f) << "between two equal sources: straight ahead";
  EXPECT_NEAR(f.z, 1, 1e-4f);

  // With only the left source counting, the direction is (-10, 0, 10) scaled to length 1, so x is
  // minus the root of one half. Once left is destroyed and right weighs 1 again, the sign flips.
  turret.SetSource(1, {&right.transform(), 0});
  world.Tick(kFrameTime);
  f = turret.transform().forward();
  EXPECT_NEAR(f.x, -std::sqrt(0.5f), 1e-4f) << "a source of weight 0 does not count";

  world.Destroy(left);
  turret.SetSource(1, {&right.transform(), 1});
  world.Tick(kFrameTime);
  world.Tick(kFrameTime);
  f = turret.transform().forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f) << "a destroyed source is ignored";

  turret.constraintActive = false;
  // Facing backwards gives z -1, which no live source would produce, so an unwanted turn would
  // show.
  turret.transform().SetEulerAngles({0, 180, 0});
  world.Tick(kFrameTime);
  EXPECT_NEAR(turret.transform().forward().z, -1, 1e-4f) << "inactive: rotation left alone";
  EXPECT_EQ(turret.sourceCount(), 2);
  // The destroyed source still held slot 0, hence the count of 2. Removing it moves the right
  // source down from index 1 to 0.
  turret.RemoveSource(0);
  EXPECT_EQ(turret.GetSource(0).sourceTransform.get(), &right.transform());
}
