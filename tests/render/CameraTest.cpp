// Scenarios for command lists on cameras (the outline passes) and the scene's sky.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {
// Members are initialised in the order they are declared, so world must stay first: the object and
// its camera are created in it. The camera exists before SetUp tags its object, so these tests
// also cover a tag that comes after the component.
struct CameraScene : ::testing::Test {
  World world;
  GameObject& camObject = world.CreateGameObject("Main Camera");
  Camera& cam = camObject.AddComponent<Camera>();
  // The shader found is dereferenced at once, so both names must be ones that Shader::Find knows.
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
  // A is recorded a second time with another material. The list must keep all three commands in
  // the order given: index 1 is B with outline, index 2 is A with clear.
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
  // Both lists bear the same name, so the check at the end compares the pointers; the name could
  // not tell which one is attached.
  auto second = std::make_shared<CommandBuffer>("Outline Buffer");
  cam.RemoveCommandBuffer(CameraEvent::BeforeForwardOpaque, first);
  cam.AddCommandBuffer(CameraEvent::BeforeForwardOpaque, second);
  auto attached = cam.GetCommandBuffers(CameraEvent::BeforeForwardOpaque);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0], second);

  // The list is already detached, but the test still owns it, so its one command is there to be
  // cleared.
  first->Clear();
  EXPECT_EQ(first->sizeInCommands(), 0u);
}

TEST_F(CameraScene, ACommandForADestroyedRendererTestsFalse) {
  auto buffer = std::make_shared<CommandBuffer>("Outline Buffer");
  MeshRenderer& a = Unit("A");
  buffer->DrawRenderer(a, outline);
  world.Destroy(a.gameObject());
  // The destruction gets one frame to be carried out before the handle is tested.
  world.Tick(1.0f / 60);
  // The command stays in the list after its renderer is gone, so whoever walks the commands must
  // test the renderer before using it.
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
  // The sky is static, so it is reset first to drop what an earlier test may have set, and again
  // at the end so that none is left for the next.
  RenderSettings::Reset();
  auto sky = std::make_shared<Material>(*Shader::Find("Skybox/Procedural"), "Night");
  {
    // The inner block ends the world's life before the sky is checked.
    World world;
    RenderSettings::skybox = sky;
  }
  EXPECT_EQ(RenderSettings::skybox, sky);
  RenderSettings::Reset();
  EXPECT_EQ(RenderSettings::skybox, nullptr);
}

namespace {
/// Every camera on an object tagged "MainCamera", active or not, in the order of a walk.
void TaggedCameras(const std::vector<Transform*>& level, std::vector<Camera*>& out) {
  // An object's own cameras are added before those of its children, and siblings in their order,
  // so the first match in the result is the first in the hierarchy.
  for (const Transform* t : level) {
    if (t->gameObject().CompareTag("MainCamera"))
      for (Camera* c : t->gameObject().GetComponents<Camera>()) out.push_back(c);
    // Outside the tag check on purpose: a tag is not inherited, so a tagged camera may sit below
    // an untagged object.
    TaggedCameras(t->children(), out);
  }
}

/// The main camera as a full walk of the scene finds it: the first enabled camera on an
/// active object tagged "MainCamera".
Camera* SearchedMain(const World& world) {
  // Works from the hierarchy alone and never asks Camera::main(), so it can serve as the
  // independent answer to compare with. activeInHierarchy() also rules out a camera whose own
  // object is on but whose parent is off.
  std::vector<Camera*> all;
  TaggedCameras(world.roots(), all);
  for (Camera* c : all)
    if (c->gameObject().activeInHierarchy() && c->enabled()) return c;
  return nullptr;
}
}  // namespace

TEST_F(CameraScene, TheMainCameraFollowsEveryChangeOfTheScene) {
  GameObject& other = world.CreateGameObject("Second Camera");
  Camera& second = other.AddComponent<Camera>();
  GameObject& parent = world.CreateGameObject("Rig");
  // Set by one step and destroyed by the next, so it lives outside the lambdas, which capture it
  // by reference.
  GameObject* copy = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on each other and cannot be reordered. For example, the third puts the second
  // camera in front and makes it the main one, switching it off gives the first camera back, and
  // disabling that one too leaves none, so null is also compared.
  const Step steps[] = {
      {"the tagged camera", [] {}},
      {"a later camera is tagged too", [&] { other.SetTag("MainCamera"); }},
      {"the later one moves first", [&] { other.transform().SetAsFirstSibling(); }},
      {"the first is switched off", [&] { other.SetActive(false); }},
      {"the remaining one is disabled", [&] { cam.SetEnabled(false); }},
      {"and enabled again", [&] { cam.SetEnabled(true); }},
      {"the other is on again, below an inactive rig",
       [&] {
         // The object is switched on itself but hangs below an inactive parent, so its camera must
         // still not be chosen.
         other.SetActive(true);
         other.transform().SetParent(&parent.transform());
         parent.SetActive(false);
       }},
      {"the rig comes on", [&] { parent.SetActive(true); }},
      {"the rig moves to the front", [&] { parent.transform().SetAsFirstSibling(); }},
      {"the first loses its tag", [&] { camObject.SetTag("Untagged"); }},
      {"a copy of the second goes first",
       [&] {
         copy = &world.Instantiate(other);
         copy->transform().SetAsFirstSibling();
       }},
      {"the copy is destroyed",
       [&] {
         world.Destroy(*copy);
         world.Tick(1.0f / 60);
       }},
      {"the second camera is destroyed, its object stays",
       [&] {
         // Only the component goes; the object keeps its tag. The first camera's object is
         // untagged by now, so no main camera is left until the next step adds one. The reference
         // second must not be used after this.
         world.Destroy(second);
         world.Tick(1.0f / 60);
       }},
      {"the rig gets a camera", [&] { other.AddComponent<Camera>(); }},
      {"an untagged camera below the tagged one",
       [&] { world.CreateGameObject("Lens", &other.transform()).AddComponent<Camera>(); }},
      {"the first is tagged again, the other switched off",
       [&] {
         camObject.SetTag("MainCamera");
         other.SetActive(false);
       }},
      {"a tagged camera below the first, which is disabled",
       [&] {
         // With the outer camera disabled, the search must go on to the tagged child. Its object
         // is active, because disabling a component does not switch off the object that holds it.
         GameObject& inner = world.CreateGameObject("Inner", &camObject.transform());
         inner.SetTag("MainCamera");
         inner.AddComponent<Camera>();
         cam.SetEnabled(false);
       }},
      {"the first is re-tagged as something else", [&] { camObject.SetTag("Player"); }},
      {"the rig's object is destroyed with what is below it",
       [&] {
         // The rig stands in front, so switching this object on makes its camera the main one
         // again just before it is destroyed. Without that, the inner camera would already be the
         // answer and the destruction would change nothing.
         other.SetActive(true);
         world.Destroy(parent);
         world.Tick(1.0f / 60);
       }},
  };
  for (const Step& step : steps) {
    step.change();
    // Asking after each step means that an answer remembered from the step before would show up as
    // a mismatch.
    EXPECT_EQ(Camera::main(), SearchedMain(world)) << step.what;
  }
  // The camera on Inner is left at the end, so the last comparison was not null against null.
  EXPECT_NE(Camera::main(), nullptr);
}

TEST(MainCamera, ANewWorldIsSearchedAfresh) {
  // Each world is gone before the next is made, so a camera remembered from the one before would
  // fail the null check.
  for (int i = 0; i < 3; ++i) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr) << "world " << i;
    GameObject& go = world.CreateGameObject("Main Camera");
    // Here the tag comes before the camera, the reverse of the order in the fixture.
    go.SetTag("MainCamera");
    Camera& cam = go.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam) << "world " << i;
  }
}
