// The left-handed conventions: +x right, +y up, +z forward; Euler z, then x, then y.
#include <gtest/gtest.h>

#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"

using engine::Quaternion;
using engine::Vector3;
using engine::YawDegrees;

namespace {
// Checks rotations largely by turning axis vectors and comparing the results component by
// component within a tolerance, since a quaternion and its negation describe the same turn. Where
// Euler angles are read back, the rotations they build are compared for a similar reason. The
// random test depends on generator state shared through static calls, so it seeds before it draws.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, LookRotationAndYawOfTheFourAxisDirections) {
  struct Case {
    Vector3 dir;
    float yaw;
  };
  // Yaw grows from forward towards right and stays positive: left is 270, not -90.
  const Case cases[] = {{Vector3::forward(), 0},
                        {Vector3::right(), 90},
                        {Vector3::back(), 180},
                        {Vector3::left(), 270}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    EXPECT_NEAR(YawDegrees(c.dir), c.yaw, 1e-4f);
    Quaternion q = Quaternion::LookRotation(c.dir);
    ExpectNear(q * Vector3::forward(), c.dir);
    // Up must stay up, which rules out a rotation that faces the right way but is rolled.
    ExpectNear(q * Vector3::up(), Vector3::up());
    EXPECT_NEAR(q.eulerAngles().y, c.yaw, 1e-3f);
    ExpectNear(Quaternion::Euler(0, c.yaw, 0) * Vector3::forward(), c.dir);
  }
}

TEST(Math, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::Euler(90, 90, 0);
  // Pitch 90 turns forward to down; the yaw then leaves down as it is.
  ExpectNear(q * Vector3::forward(), Vector3::down());
  // Roll 90 turns right to up; pitch 90 then turns up to forward; yaw 90 turns forward to right.
  ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::right(), Vector3::right());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Math, EulerRoundTrip) {
  // The cases include a negative pitch, a yaw close to the wrap at 360, a half turn, and a pitch
  // of 300, which is the same as -60.
  const Vector3 cases[] = {{0, 0, 0},   {10, 20, 30},   {-30, 45, 0},  {80, 350, 5},
                           {0, 180, 0}, {45, 270, 120}, {300, 10, 200}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.eulerAngles();
    for (float v : {back.x, back.y, back.z}) {
      // Angles come back in the range from 0 up to but not including 360, so an input of -30
      // cannot return unchanged; 330 would be an equal angle.
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    // Different Euler triples can describe one rotation, so the test measures the angle between
    // the two rotations instead of comparing e with back.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 1e-2f);
  }
}

TEST(Math, InterpolationAndStepping) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45, 1e-3f);
  // A linear blend of two rotations points the same way as the arc at its midpoint, so 45 is exact
  // for t = 0.5; at other values of t Lerp and Slerp may differ.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, 0.5f)), 45, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-3f);
  // The step of 120 exceeds the 90 degrees that remain, so the result is the target itself,
  // compared exactly.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 120), b) << "never overshoots";
  ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
  ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  // The direction is parallel to the usual up vector, where a cross product of the two gives zero;
  // the result must still face the given way.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Random, RangesAndSeeds) {
  engine::Random::InitState(42);
  bool sawMinInt = false;
  for (int i = 0; i < 2000; ++i) {
    int n = engine::Random::Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "the upper end of an int range is excluded";
    // Staying within bounds does not show that the lower end can occur, so the loop also notes
    // whether 0 was drawn.
    sawMinInt |= n == 0;
    float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(engine::Random::insideUnitSphere().sqrMagnitude(), 1.0f);
  }
  EXPECT_TRUE(sawMinInt);
  // An empty int range returns its bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  engine::Random::InitState(7);
  float first = engine::Random::value();
  engine::Random::InitState(7);
  EXPECT_EQ(engine::Random::value(), first);
}
