// The pointer and keys as the game reads them, latched once per frame.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"

using engine::Input;
using engine::KeyCode;

TEST(Input, PointerPressHoldAndReleaseAcrossFrames) {
  engine::World world;
  // Events are handed to the world's input before Tick and read through Input's static queries
  // after it, since the tick is what latches them for the frame.
  world.input().PointerDown({540, 1600});
  world.input().KeyDown(KeyCode::A);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
  EXPECT_EQ(Input::mousePosition().x, 540);

  // Moving sends no new press, so the button still counts as held but no longer as just pressed.
  world.input().PointerMove({640, 1600});
  world.Tick(0.02f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "keys count in the frame they went down";
  EXPECT_EQ(Input::mousePosition().x, 640);

  world.input().PointerUp();
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A tick without new events ends the release, which like the press lasts a single frame.
  world.Tick(0.02f);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, ATapWithinOneFrameIsBothDownAndUp) {
  engine::World world;
  // Both events arrive before the same tick. The frame reports both edges, so a quick tap is not
  // lost, while the held state is what remains at the end: released.
  world.input().PointerDown({10, 10});
  world.input().PointerUp();
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}
