// The window's combat feedback as drawn: the struck object lights up in the collected scene,
// shots and bursts join the draw list, and the screen shake moves the drawn view only.
#include "platform/backend/EffectDrawer.h"
#include "platform/backend/SceneCollector.h"
#include "platform/core/Transform.h"
#include "platform/render/EffectFeed.h"
#include "platform/storage/PlayerPrefs.h"
#include "window/DrawWorld.h"

namespace window_test {
namespace {

using namespace engine;
using engine::backend::DrawList;

// Stored preferences outlive a single test, so they are cleared on both sides: before, so that an
// earlier test's settings don't count, and after, so that the ScreenShake value written here
// doesn't leak.
class Effects : public DrawWorld {
 protected:
  void SetUp() override {
    PlayerPrefs::Reset();
    DrawWorld::SetUp();
  }
  void TearDown() override {
    DrawWorld::TearDown();
    PlayerPrefs::Reset();
  }
  // The scene must be collected first, because the effects are applied to the list that already
  // holds it: they recolour its instances, append to it and shift its view.
  DrawList Gather() {
    DrawList list;
    collector.Collect(world, kWidth, kHeight, list);
    backend::AddEffectsToScene(world.System<EffectFeed>(), list);
    return list;
  }
  backend::SceneCollector collector;
};

const auto& Boxes(const DrawList& list) {
  return list.opaque[static_cast<size_t>(PrimitiveType::Box)];
}

// The arm is never hit itself; it lights up because it is parented to the struck body. Two of the
// three boxes must therefore be lit, while the bystander, with the same material, stays as it was.
TEST_F(Effects, TheStruckObjectAndItsPartsFlashWhiteWhileOthersKeepTheirColour) {
  auto& body = Unit("struck", {}, PrimitiveType::Box, enemy);
  auto& arm = Unit("arm", {1, 0, 0}, PrimitiveType::Box, enemy);
  arm.transform().SetParent(&body.transform());
  Unit("bystander", {4, 0, 0}, PrimitiveType::Box, enemy);
  Frames(1);
  EffectFeed& fx = world.System<EffectFeed>();
  fx.Hit(body.gameObject(), 1, false);
  DrawList list = Gather();
  ASSERT_EQ(Boxes(list).size(), 3u);
  int lit = 0;
  for (const auto& inst : Boxes(list))
    if (inst.color[1] > 0.7f && inst.color[2] > 0.7f) ++lit;  // red gone toward white
  EXPECT_EQ(lit, 2);
  // Advancing by the full flash length ends it, and green returns to the material's 0.2.
  fx.Advance(EffectFeed::kFlashSeconds);
  list = Gather();
  for (const auto& inst : Boxes(list)) EXPECT_FLOAT_EQ(inst.color[1], 0.2f);
}

TEST_F(Effects, ShotsAndBurstsJoinTheListAndGoWhenTheyAreOver) {
  Frames(1);
  EffectFeed& fx = world.System<EffectFeed>();
  // Counts are compared with this baseline and not with zero, since the list may hold entries of
  // its own before anything is fired.
  DrawList before = Gather();
  fx.Shot({0, 1, 2});
  fx.Burst({0, 0, 3}, {0.2f, 0.4f, 1, 1});
  fx.Advance(support::kFrameTime);
  DrawList during = Gather();
  EXPECT_GT(during.effects.size(), before.effects.size()) << "the muzzle flash and sparks";
  EXPECT_GT(Boxes(during).size(), Boxes(before).size()) << "the burst's lit pieces";
  // The feed is advanced in frame-sized steps, as in play, for long enough that the flash, sparks
  // and pieces have all run out.
  for (int i = 0; i < 120; ++i) fx.Advance(support::kFrameTime);
  DrawList after = Gather();
  EXPECT_EQ(after.effects.size(), before.effects.size());
  EXPECT_EQ(Boxes(after).size(), Boxes(before).size());
}

// The same shake is played with the setting on and then off. With it off, the drawn view must
// equal the still one exactly, while the camera's own position must hold in both passes.
TEST_F(Effects, TheShakeMovesTheDrawnViewButNeverTheGamesCamera) {
  Frames(1);
  EffectFeed& fx = world.System<EffectFeed>();
  const Vector3 eye = camera->transform().position();
  DrawList still = Gather();
  for (int setting : {1, 0}) {
    PlayerPrefs::SetInt("ScreenShake", setting);
    fx.Shake(1);
    fx.Advance(support::kFrameTime);
    DrawList shaken = Gather();
    bool moved = shaken.view != still.view;
    EXPECT_EQ(moved, setting == 1) << "ScreenShake " << setting;
    // Only the translation moves: the view keeps its direction.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_FLOAT_EQ(shaken.view[i], still.view[i]);
    EXPECT_EQ(camera->transform().position(), eye);
  }
}

}  // namespace
}  // namespace window_test
