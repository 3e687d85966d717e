// The floating joystick driven by pointer events: the knob follows the drag within 100 units,
// rests when released or disabled, and the base jumps to the press point.
#include <gtest/gtest.h>

#include "hero/HeroWorld.h"
#include "platform/input/Input.h"

using engine::Vector2;
using engine::Vector3;
using herotest::HeroWorld;

namespace {
struct DragCase {
  Vector2 drag;  // pixels from the press point
  Vector3 knob;  // expected local position of the knob
};

class Drag : public HeroWorld, public ::testing::WithParamInterface<DragCase> {};
}  // namespace

// The press gets a frame of its own, so the joystick has taken its start point before the move is
// measured against it. A drag longer than 100 keeps its direction and is cut to that length:
// (-300, 400) is 500 long, so it is divided by 5 to give (-60, 80), while (30, 40) is only 50 long
// and passes unchanged.
TEST_P(Drag, KnobFollowsThePointerWithinAHundredUnits) {
  Build();
  Vector2 press{540, 600};
  world.input().PointerDown(press);
  Frames(1);
  world.input().PointerMove(press + GetParam().drag);
  Frames(1);
  Vector3 knob = joystick->handle->localPosition();
  EXPECT_NEAR(knob.x, GetParam().knob.x, 1e-3f);
  EXPECT_NEAR(knob.y, GetParam().knob.y, 1e-3f);
  EXPECT_FLOAT_EQ(knob.z, 0);
}

INSTANTIATE_TEST_SUITE_P(JoyStick, Drag,
                         ::testing::Values(DragCase{{300, 0}, {100, 0, 0}},
                                           DragCase{{30, 40}, {30, 40, 0}},
                                           DragCase{{100, 0}, {100, 0, 0}},  // not scaled
                                           DragCase{{0, -250}, {0, -100, 0}},
                                           DragCase{{-300, 400}, {-60, 80, 0}}));

TEST_F(HeroWorld, TheBaseJumpsToThePressAndHidesWithTheKnobAtRestOnRelease) {
  Build();
  Frames(1);
  EXPECT_FLOAT_EQ(joystick->transform().position().y, JoyStick::kOffScreen.y) << "no pointer yet";
  world.input().PointerDown({200, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(joystick->start.x, 200);
  EXPECT_FLOAT_EQ(joystick->start.y, 300);
  EXPECT_NEAR(joystick->transform().position().x, 200, 1e-3f);
  EXPECT_NEAR(joystick->transform().position().y, 300, 1e-3f);
  world.input().PointerMove({260, 300});
  Frames(1);
  // The drag from x 200 to 260 is under the limit of 100, so the knob moves the full 60, measured
  // from the base and not from the screen.
  EXPECT_FLOAT_EQ(joystick->handle->localPosition().x, 60);
  world.input().PointerUp();
  Frames(1);
  EXPECT_FLOAT_EQ(joystick->transform().position().y, JoyStick::kOffScreen.y);
  EXPECT_FLOAT_EQ(joystick->handle->localPosition().sqrMagnitude(), 0);
}

TEST_F(HeroWorld, ADisabledJoyStickIgnoresAHeldPointerSoTheHeroStands) {
  Build();
  Frames(1);
  world.input().PointerDown({540, 600});
  Frames(1);
  JoyStick::Enabled = false;
  // The pointer is still held, now 200 pixels from the press, which would push an enabled
  // joystick's knob to its limit.
  world.input().PointerMove({740, 600});
  Frames(2);
  EXPECT_FLOAT_EQ(joystick->handle->localPosition().sqrMagnitude(), 0);
  EXPECT_FLOAT_EQ(joystick->transform().position().y, JoyStick::kOffScreen.y);
  // Standing still is expressed as a destination equal to the hero's own position, not as an empty
  // one. The ASSERT ends the test before an empty destination could be dereferenced.
  ASSERT_TRUE(movement->destination);
  EXPECT_FLOAT_EQ((*movement->destination - hero->transform().position()).sqrMagnitude(), 0);
}
