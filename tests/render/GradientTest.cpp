// The trail colour gradient: blends between keys and holds beyond them.
#include <gtest/gtest.h>

#include "platform/render/Gradient.h"

using namespace engine;

TEST(Gradient, BlendsColourAndAlphaKeysAndHoldsOutsideThem) {
  Gradient g;
  // Given out of order: SetKeys sorts them.
  g.SetKeys({{Color::blue(), 0.8f}, {Color::red(), 0.2f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {-1.0f, {1, 0, 0, 1}},         {0.0f, {1, 0, 0, 1}},    {0.2f, {1, 0, 0, 0.8f}},
      {0.5f, {0.5f, 0, 0.5f, 0.5f}}, {0.8f, {0, 0, 1, 0.2f}}, {2.0f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << "t=" << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << "t=" << c.t;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << "t=" << c.t;
  }
  EXPECT_EQ(g.colorKeys().front().color, Color::red());
}
