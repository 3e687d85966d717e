// What the window draws, gathered from the scene: instances grouped per primitive, colours
// and shader values per renderer, outlines from the camera's lists, trails and bursts.
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "platform/backend/SceneCollector.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "window/DrawWorld.h"

namespace window_test {
namespace {

using namespace engine;
using engine::backend::DrawList;
using engine::backend::SceneCollector;

// A DrawList keeps one list per primitive, indexed by the enum's value, so each lookup in these
// tests goes through this cast.
size_t Slot(PrimitiveType t) { return static_cast<size_t>(t); }

// Every test here builds its scene, runs at least one frame and only then gathers, so the checks
// read the scene as that frame left it. The collector is a member and lives for the whole test,
// which matters to the trail test, where one collector gathers many times.
class Collect : public DrawWorld {
 protected:
  // Starts from an empty list on each call, so a count can't include instances from an earlier
  // gather.
  DrawList Gather() {
    DrawList list;
    collector.Collect(world, kWidth, kHeight, list);
    return list;
  }
  SceneCollector collector;
};

TEST_F(Collect, AThousandUnitsShareOneInstanceListPerPrimitive) {
  // Lays the units on a grid of 40 columns and 25 rows (i / 40 is an integer division). Odd
  // numbers are boxes and even ones capsules; multiples of 3 are enemies.
  for (int i = 0; i < 1000; ++i)
    Unit("u" + std::to_string(i), {float(i % 40), 0.5f, float(i / 40)},
         i % 2 ? PrimitiveType::Box : PrimitiveType::Capsule, i % 3 ? friendly : enemy);
  Frames(1);
  DrawList list = Gather();
  EXPECT_EQ(list.opaque[Slot(PrimitiveType::Box)].size(), 500u);
  EXPECT_EQ(list.opaque[Slot(PrimitiveType::Capsule)].size(), 500u);
  // Each instance keeps its own side's colour.
  auto blue = [](const auto& inst) { return inst.color[2] > 0.9f && inst.color[0] < 0.3f; };
  const auto& boxes = list.opaque[Slot(PrimitiveType::Box)];
  // The boxes are the 500 odd numbers. Of these the odd multiples of 3 (3, 9, ... 999) are
  // enemies, 167 in all, which leaves 333 friendly ones.
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), blue), 333);
}

// The light's shadow box holds what the camera sees near and far, from any camera pose, and
// the light's direction is a unit vector.
TEST_F(Collect, TheShadowBoxHoldsEverythingTheCameraSees) {
  struct Pose {
    Vector3 at, euler;
  };
  // A tilted view from behind, a steep one from high up and a nearly level one turned to the side.
  const Pose poses[] = {
      {{0, 10, -20}, {30, 0, 0}}, {{5, 30, -5}, {80, 40, 0}}, {{-8, 2, 0}, {5, -120, 0}}};
  for (const Pose& pose : poses) {
    camera->transform().SetPosition(pose.at);
    camera->transform().SetEulerAngles(pose.euler);
    Frames(1);
    DrawList list = Gather();
    ASSERT_TRUE(list.hasCamera);
    // Projection times view takes world points to clip space, so its inverse below takes screen
    // corners back into the world.
    const glm::mat4 view =
        glm::make_mat4(list.projection.data()) * glm::make_mat4(list.view.data());
    const glm::mat4 light = glm::make_mat4(list.lightViewProj.data());
    EXPECT_NEAR(glm::length(glm::make_vec3(list.lightDirection.data())), 1.0f, 1e-5f);
    // Points on the screen's corners and centre at the near plane, 10 units and 60 units out.
    const glm::mat4 back = glm::inverse(view);
    for (float x : {-1.0f, 0.0f, 1.0f})
      for (float y : {-1.0f, 0.0f, 1.0f})
        for (float depth : {0.31f, 10.0f, 60.0f}) {
          // Clip z runs from -1 at the near plane to 1 at the far plane. The inverse of a
          // perspective matrix gives homogeneous points, hence the division by w on the next line.
          glm::vec4 far = back * glm::vec4(x, y, 1, 1), near = back * glm::vec4(x, y, -1, 1);
          glm::vec3 a = glm::vec3(near) / near.w, b = glm::vec3(far) / far.w;
          Vector3 eye = camera->transform().position();
          glm::vec3 e(eye.x, eye.y, eye.z), dir = glm::normalize(b - a);
          glm::vec3 fwd(camera->transform().forward().x, camera->transform().forward().y,
                        camera->transform().forward().z);
          // Depth is measured along the camera's forward axis, but a corner ray leans away from it
          // and must run further to reach the same depth. With a cosine of 0.8, a depth of 60
          // needs 75 units along the ray.
          glm::vec3 p = e + dir * (depth / glm::dot(dir, fwd));
          glm::vec4 c = light * glm::vec4(p, 1);
          for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(c[k] / c.w), 1.0f)
                << "pose " << pose.euler.x << "," << pose.euler.y << " point " << x << "," << y
                << " at " << depth << " axis " << k;
        }
  }
}

// Covers three ways to be left out: an inactive object, a disabled renderer on an active object,
// and an active child under an inactive parent. Only "shown" remains.
TEST_F(Collect, HiddenObjectsAndSwitchedOffRenderersAreNotDrawn) {
  Unit("shown", {}, PrimitiveType::Box, friendly);
  Unit("hidden", {}, PrimitiveType::Box, friendly).gameObject().SetActive(false);
  Unit("off", {}, PrimitiveType::Box, friendly).SetEnabled(false);
  auto& parent = world.CreateGameObject("parent");
  auto& child = Unit("child", {}, PrimitiveType::Box, friendly);
  child.transform().SetParent(&parent.transform());
  parent.SetActive(false);
  Frames(1);
  EXPECT_EQ(Gather().opaque[Slot(PrimitiveType::Box)].size(), 1u);
}

// Both planes share one material and only the first has a block, so the second also proves that a
// block doesn't leak into the shared material. The indices rely on instances keeping their
// creation order.
TEST_F(Collect, TheBlockOverridesTheSharedMaterialPerRenderer) {
  auto ground = Mat("Ground", {0.5f, 0.5f, 0.5f, 1});
  ground->SetVector("_MainTex_ST", {4, 6, 0, 0});
  ground->SetFloat("_Progress", 3.5f);
  auto& a = Unit("a", {}, PrimitiveType::Plane, ground);
  Unit("b", {}, PrimitiveType::Plane, ground);
  MaterialPropertyBlock block;
  block.SetColor("_Color", {1, 0, 0, 1});
  block.SetVector("_MainTex_ST", {2, 2, 0.5f, 0});
  a.SetPropertyBlock(block);
  Frames(1);
  DrawList d = Gather();
  const auto& planes = d.opaque[Slot(PrimitiveType::Plane)];
  ASSERT_EQ(planes.size(), 2u);
  EXPECT_EQ(planes[0].color, (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_EQ(planes[0].tiling, (std::array<float, 4>{2, 2, 0.5f, 0}));
  EXPECT_EQ(planes[1].color, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(planes[1].tiling, (std::array<float, 4>{4, 6, 0, 0}));
  EXPECT_FLOAT_EQ(planes[1].extra[0], 3.5f) << "the front line's z";
  EXPECT_FLOAT_EQ(planes[1].extra[1], 1.0f);
}

TEST_F(Collect, SeeThroughObjectsDrawAfterTheSolidOnes) {
  // An alpha of 0.4 is what sends the sphere to the transparent list; it must not appear in the
  // opaque one as well.
  Unit("glass", {}, PrimitiveType::Sphere, Mat("Glass", {1, 1, 1, 0.4f}));
  Frames(1);
  DrawList list = Gather();
  EXPECT_TRUE(list.opaque[Slot(PrimitiveType::Sphere)].empty());
  EXPECT_EQ(list.transparent[Slot(PrimitiveType::Sphere)].size(), 1u);
}

TEST_F(Collect, TheModelFoldsInTheTransformAndTheMeshSize) {
  auto& r = Unit("tall", {3, 1, 2}, PrimitiveType::Box, friendly);
  r.mesh = std::make_shared<Mesh>(PrimitiveType::Box, Vector3{2, 4, 1});
  r.transform().SetLocalScale({1, 0.5f, 3});
  Frames(1);
  DrawList d = Gather();
  // The matrix is column-major: with no rotation, elements 0, 5 and 10 hold the scale and 12 to 14
  // the position.
  const auto& m = d.opaque[Slot(PrimitiveType::Box)].at(0).model;
  EXPECT_FLOAT_EQ(m[0], 2);   // x: mesh 2 x scale 1
  EXPECT_FLOAT_EQ(m[5], 2);   // y: mesh 4 x scale 0.5
  EXPECT_FLOAT_EQ(m[10], 3);  // z: mesh 1 x scale 3
  EXPECT_FLOAT_EQ(m[12], 3);
  EXPECT_FLOAT_EQ(m[13], 1);
  EXPECT_FLOAT_EQ(m[14], 2);
}

TEST_F(Collect, OutlineListsGrowTheObjectByItsWidthInItsColour) {
  auto& r = Unit("tower", {}, PrimitiveType::Box, friendly);
  auto& gone = Unit("gone", {}, PrimitiveType::Box, friendly);
  MaterialPropertyBlock block;
  block.SetColor("_ColorOut", {1, 1, 0, 1});
  block.SetFloat("_OutWidth", 0.25f);
  r.SetPropertyBlock(block);
  auto list = std::make_shared<CommandBuffer>("outline");
  auto write = Mat("write", Color::white(), "Custom/ObjOutline");
  auto clear = Mat("clear", Color::white(), "Custom/ClearPass");
  list->DrawRenderer(r, write);
  list->DrawRenderer(gone, write);
  list->DrawRenderer(r, clear);
  camera->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, list);
  // Destroyed after the command list has recorded it, so the collector meets an entry whose
  // renderer is gone. Three recorded draws therefore give two steps, and the clear pass moves up
  // to index 1.
  world.Destroy(gone.gameObject());
  Frames(1);
  DrawList d = Gather();
  ASSERT_EQ(d.outlines.size(), 2u) << "the destroyed renderer is skipped";
  const auto& step = d.outlines[0];
  EXPECT_FALSE(step.clear);
  EXPECT_EQ(step.grown.color, (std::array<float, 4>{1, 1, 0, 1}));
  EXPECT_FLOAT_EQ(step.object.model[0], 1.0f);
  // The width is added on each side: 1 + 2 x 0.25 = 1.5, while the object's own model stays at 1.
  EXPECT_FLOAT_EQ(step.grown.model[0], 1.5f) << "a unit box grows by the width on both sides";
  EXPECT_TRUE(d.outlines[1].clear);
}

TEST_F(Collect, ATrailFollowsItsObjectWithTheGradientFromHeadToTail) {
  auto& go = world.CreateGameObject("bullet");
  auto& trail = go.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.startWidth = 0.2f;
  trail.colorGradient.SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  DrawList d;
  // 45 frames last 0.75 s, longer than the trail's 0.5 s, so the oldest points have expired by the
  // last gather.
  for (int f = 0; f < 45; ++f) {
    go.transform().SetPosition({0, 1, f * 0.5f});
    Frames(1);
    d = Gather();
  }
  ASSERT_FALSE(d.effects.empty());
  // The newest point (head) is red and opaque; older ones turn blue and fade.
  const auto& head = d.effects.front().color;
  EXPECT_GT(head[0], 0.9f);
  EXPECT_GT(head[3], 0.9f);
  float oldestAlpha = 1;
  for (const auto& v : d.effects) oldestAlpha = std::min(oldestAlpha, v.color[3]);
  EXPECT_LT(oldestAlpha, 0.3f);
  // Points older than the trail's time are gone: 0.5 s at one point a frame is 30 frames.
  EXPECT_LE(d.effects.size() / 6, 31u);

  // The object doesn't move after the clear, so there is no stretch to draw.
  trail.Clear();
  Frames(1);
  EXPECT_TRUE(Gather().effects.empty()) << "a cleared trail starts afresh";
}

TEST_F(Collect, ABurstShowsWhilePlayingAndNotAfter) {
  auto& go = world.CreateGameObject("boom");
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.duration = 0.5f;
  ps.looping = false;
  ps.Play();
  // Five frames are well inside the 0.5 s duration; the 40 that follow bring the total to 0.75 s,
  // past its end.
  Frames(5);
  DrawList during = Gather();
  EXPECT_EQ(during.effects.size(), 24u * 6) << "24 camera-facing quads";
  Frames(40);
  EXPECT_TRUE(Gather().effects.empty());
}

// The hat has no tag and counts through its tagged parent. The tower is solid but untagged, and
// the glass is tagged but see-through, so each fails one condition.
TEST_F(Collect, ThePlayersSolidPartsAreDrawnAgainForItsSilhouette) {
  auto& hero = Unit("Hero", {0, 0.5f, 0}, PrimitiveType::Capsule, friendly);
  hero.gameObject().SetTag("Player");
  auto& hat = world.CreateGameObject("Hat", &hero.transform());
  auto& hatRenderer = hat.AddComponent<MeshRenderer>();
  hatRenderer.mesh = Mesh::Primitive(PrimitiveType::Sphere);
  hatRenderer.SetSharedMaterial(enemy);
  Unit("Tower", {0, 0.5f, -5}, PrimitiveType::Capsule, friendly);
  Unit("Glass", {0, 0.5f, -3}, PrimitiveType::Box, Mat("Glass", {1, 1, 1, 0.4f}))
      .gameObject()
      .SetTag("Player");
  Frames(1);
  DrawList d = Gather();
  // The player's parts are copied, not moved: the hero stays in the opaque list beside the tower.
  EXPECT_EQ(d.opaque[Slot(PrimitiveType::Capsule)].size(), 2u);
  ASSERT_EQ(d.player[Slot(PrimitiveType::Capsule)].size(), 1u) << "the hero, not the tower";
  EXPECT_EQ(d.player[Slot(PrimitiveType::Sphere)].size(), 1u) << "its hat with it";
  EXPECT_TRUE(d.player[Slot(PrimitiveType::Box)].empty()) << "see-through parts are not";
  // The copy must have exactly the same matrix, or the silhouette would not line up with the hero.
  EXPECT_EQ(d.player[Slot(PrimitiveType::Capsule)][0].model,
            d.opaque[Slot(PrimitiveType::Capsule)][0].model);
  ASSERT_EQ(d.silhouette[Slot(PrimitiveType::Capsule)].size(), 1u);
  EXPECT_EQ(d.silhouette[Slot(PrimitiveType::Capsule)][0].extra[2], engine::backend::kModeFlat);
}

TEST_F(Collect, WithoutAMainCameraNothingIsDrawn) {
  Unit("u", {}, PrimitiveType::Box, friendly);
  // The main camera is found by its tag, so removing the tag leaves the scene without one although
  // the camera object still exists.
  camera->gameObject().SetTag("Untagged");
  Frames(1);
  DrawList d = Gather();
  EXPECT_FALSE(d.hasCamera);
  EXPECT_TRUE(d.opaque[Slot(PrimitiveType::Box)].empty());
}

}  // namespace
}  // namespace window_test
