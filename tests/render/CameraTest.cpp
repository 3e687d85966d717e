// Scenarios for command lists on cameras (the outline passes) and the scene's sky.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {
struct CameraScene : ::testing::Test {
  World world;
  GameObject& camObject = world.CreateGameObject("Main Camera");
  Camera& cam = camObject.AddComponent<Camera>();
  MaterialPtr outline = std::make_shared<Material>(*Shader::Find("Custom/ObjOutline"));
  MaterialPtr clear = std::make_shared<Material>(*Shader::Find("Custom/ClearPass"));

  void SetUp() override { camObject.SetTag("MainCamera"); }
  MeshRenderer& Unit(const char* name) {
    return world.CreateGameObject(name).AddComponent<MeshRenderer>();
  }
};
}  // namespace

TEST_F(CameraScene, ACommandListIsAttachedAndDetachedAtBeforeForwardOpaque) {
  ASSERT_EQ(Camera::main(), &cam);
  auto buffer = std::make_shared<CommandBuffer>("Outline Buffer");
  MeshRenderer& a = Unit("A");
  MeshRenderer& b = Unit("B");
  buffer->DrawRenderer(a, outline);
  buffer->DrawRenderer(b, outline);
  buffer->DrawRenderer(a, clear);

  Camera::main()->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);
  auto attached = cam.GetCommandBuffers(CameraEvent::BeforeForwardOpaque);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0]->name, "Outline Buffer");
  ASSERT_EQ(attached[0]->commands().size(), 3u);
  EXPECT_EQ(attached[0]->commands()[1].renderer.get(), &b);
  EXPECT_EQ(attached[0]->commands()[2].material, clear);
  EXPECT_TRUE(cam.GetCommandBuffers(CameraEvent::AfterForwardOpaque).empty());

  cam.RemoveCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);
  EXPECT_EQ(cam.commandBufferCount(), 1) << "detaching at another point leaves it";
  cam.RemoveCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);
  EXPECT_EQ(cam.commandBufferCount(), 0);
  cam.RemoveCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);  // not there: no effect
}

TEST_F(CameraScene, RebuildingSwapsTheOldListForANewOneAndClearEmptiesIt) {
  auto first = std::make_shared<CommandBuffer>("Outline Buffer");
  first->DrawRenderer(Unit("A"), outline);
  cam.AddCommandBuffer(CameraEvent::BeforeForwardOpaque, first);
  auto second = std::make_shared<CommandBuffer>("Outline Buffer");
  cam.RemoveCommandBuffer(CameraEvent::BeforeForwardOpaque, first);
  cam.AddCommandBuffer(CameraEvent::BeforeForwardOpaque, second);
  auto attached = cam.GetCommandBuffers(CameraEvent::BeforeForwardOpaque);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0], second);

  first->Clear();
  EXPECT_EQ(first->sizeInCommands(), 0u);
}

TEST_F(CameraScene, ACommandForADestroyedRendererTestsFalse) {
  auto buffer = std::make_shared<CommandBuffer>("Outline Buffer");
  MeshRenderer& a = Unit("A");
  buffer->DrawRenderer(a, outline);
  world.Destroy(a.gameObject());
  world.Tick(1.0f / 60);
  ASSERT_EQ(buffer->commands().size(), 1u);
  EXPECT_FALSE(buffer->commands()[0].renderer);
}

TEST_F(CameraScene, ACopiedCameraKeepsItsViewButNotTheCommandLists) {
  cam.fieldOfView = 40;
  cam.AddCommandBuffer(CameraEvent::BeforeForwardOpaque, std::make_shared<CommandBuffer>("x"));
  GameObject& copy = world.Instantiate(camObject);
  Camera* c = copy.GetComponent<Camera>();
  EXPECT_FLOAT_EQ(c->fieldOfView, 40);
  EXPECT_EQ(c->commandBufferCount(), 0);
}

TEST(RenderSettingsSky, IsClassWideAndSurvivesAWorld) {
  RenderSettings::Reset();
  auto sky = std::make_shared<Material>(*Shader::Find("Skybox/Procedural"), "Night");
  {
    World world;
    RenderSettings::skybox = sky;
  }
  EXPECT_EQ(RenderSettings::skybox, sky);
  RenderSettings::Reset();
  EXPECT_EQ(RenderSettings::skybox, nullptr);
}
