// The game's win popup, opened as after a win: its chest bobs while shut; a watched video plays
// "Open", and on the frames after it the lid swings, the box squashes and the prize rises, each
// in another pose from frame to frame, until the clip holds the open pose: the lid up over its
// hinge, the glow and rays faded in, the prize out above the box. The popup's own rules (the
// payout, the rewarded button going, continue after 2 s) are untouched.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Session.h"
#include "flow/WinPopup.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "storage/TempDir.h"

namespace {

const std::string kChestScene = std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json";

/// What the chest shows on one frame.
struct ChestPose {
  float lidTurn = 0;  // degrees, -180..180
  float boxHeight = 1;
  float prizeY = 0;
  float glowAlpha = 0;
  bool operator==(const ChestPose&) const = default;
};

class ChestOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    marchline::SessionOptions o;
    o.scene = kChestScene;
    o.dataDir = data.path();
    session = std::make_unique<marchline::Session>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
  }

  engine::World& world() { return session->world(); }
  void Frames(int n) {
    std::string error;
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(session->Frame(++frame, 1.0 / 60, error), marchline::Session::FrameResult::Ticked)
          << error;
  }
  engine::Transform& Part(const std::string& path) {
    engine::Transform& chest = world().Find("/UI/WinPopup/Chest")->transform();
    engine::Transform* part = path.empty() ? &chest : chest.Find(path.substr(1));
    EXPECT_TRUE(part) << path;
    return *part;
  }
  ChestPose Pose() {
    ChestPose p;
    float z = Part("/Box/Lid").localEulerAngles().z;
    p.lidTurn = z > 180 ? z - 360 : z;
    p.boxHeight = Part("/Box").localScale().y;
    p.prizeY =
        Part("/Prize").gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y;
    p.glowAlpha = Part("/Glow").gameObject().GetComponent<engine::Image>()->color.a;
    return p;
  }
  engine::Animator& Chest() { return *Part("").gameObject().GetComponent<engine::Animator>(); }

  TempDir data;
  std::unique_ptr<marchline::Session> session;
  long long frame = 0;
};

}  // namespace

TEST_F(ChestOpening, AWatchedVideoPlaysOpenThroughMovingPosesToTheOpenPose) {
  Frames(1);
  WinPopup::Show();
  Frames(20);
  ASSERT_TRUE(Chest().IsInState("Close"));
  ChestPose shut = Pose();
  EXPECT_NEAR(shut.lidTurn, 0, 1e-3f);
  EXPECT_FALSE(Part("/Prize").gameObject().activeSelf()) << "no prize while shut";
  float bobbing =
      Part("/Box").gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y;
  Frames(24);
  EXPECT_NE(Part("/Box").gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y,
            bobbing)
      << "the shut chest bobs";

  marchline::ScriptEvent click;
  click.kind = marchline::ScriptEvent::Kind::Click;
  click.text = "/UI/WinPopup/Rewarded";
  marchline::Session::ApplyEvent(world(), click);
  for (int i = 0; i < 900 && !Chest().IsInState("Open"); ++i) Frames(1);
  ASSERT_TRUE(Chest().IsInState("Open")) << "the watched video opened the chest";
  EXPECT_FALSE(WinPopup::_instance->_rewardedAdButton->gameObject().activeSelf());

  Frames(12);
  ChestPose early = Pose();
  Frames(12);
  ChestPose later = Pose();
  EXPECT_NE(early, shut);
  EXPECT_NE(later, early) << "still moving a fifth of a second on";
  EXPECT_LT(later.lidTurn, early.lidTurn) << "the lid swings on, clockwise over its hinge";
  EXPECT_GT(later.prizeY, early.prizeY) << "the prize rises";

  Frames(120);
  ChestPose open = Pose();
  EXPECT_NEAR(open.lidTurn, -105, 0.5f);
  EXPECT_NEAR(open.boxHeight, 1, 1e-4f) << "the bounce is over";
  EXPECT_NEAR(open.prizeY, 210, 1e-3f);
  EXPECT_NEAR(open.glowAlpha, 0.5f, 1e-3f);
  Frames(30);
  EXPECT_EQ(Pose(), open) << "held at the end of the clip";
  EXPECT_TRUE(Part("/Prize").gameObject().activeSelf());
  EXPECT_TRUE(WinPopup::_instance->_closeButton->gameObject().activeSelf());
}
