// Scenarios for renderer materials: shared materials, per-renderer copies, property blocks
// and world bounds.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

using namespace engine;

namespace {
// Dereferences what Find returns, so "Standard" has to be a shader name that is known without a
// Declare call. The colour is set explicitly because a fresh material reads white.
MaterialPtr MakeMaterial(const char* name, Color c) {
  auto m = std::make_shared<Material>(*Shader::Find("Standard"), name);
  m->SetColor(c);
  return m;
}

// Both renderers are given the same two pointers, red in slot 0 and blue in slot 1, so a write to
// a shared material shows through both until one of them holds a copy. The member order matters: a
// and b are created by Add while the fixture is being constructed, and Add needs world to exist by
// then.
struct TwoRenderers : ::testing::Test {
  World world;
  MaterialPtr red = MakeMaterial("Red", Color::red());
  MaterialPtr blue = MakeMaterial("Blue", Color::blue());
  MeshRenderer& a = Add("A");
  MeshRenderer& b = Add("B");

  MeshRenderer& Add(const char* name) {
    auto& r = world.CreateGameObject(name).AddComponent<MeshRenderer>();
    r.mesh = Mesh::Primitive(PrimitiveType::Box);
    return r;
  }
  void SetUp() override {
    a.SetSharedMaterials({red, blue});
    b.SetSharedMaterials({red, blue});
  }
};
}  // namespace

TEST_F(TwoRenderers, OwnCopyIsMadeOnFirstAccessAndLeavesTheOthersAlone) {
  MaterialPtr own = a.material();
  ASSERT_NE(own, nullptr);
  // Material pointers compare by address, so this holds although the copy has the same values as
  // red.
  EXPECT_NE(own, red) << "a copy, not the shared material";
  EXPECT_EQ(a.material(), own) << "made once, then kept";
  EXPECT_EQ(a.sharedMaterial(), own) << "the copy takes the shared material's place";
  EXPECT_EQ(own->name(), "Red (Instance)");
  EXPECT_EQ(own->color(), Color::red()) << "starts with the original's values";

  own->SetColor(Color::green());
  own->SetFloat("_Progress", 3);
  EXPECT_EQ(red->color(), Color::red());
  // Asks whether the property exists rather than what it reads, so a default value on red could
  // not hide a property table shared with the copy.
  EXPECT_FALSE(red->HasFloat("_Progress"));
  EXPECT_EQ(b.sharedMaterial(), red) << "the other renderer still shares the original";
  EXPECT_EQ(a.sharedMaterials()[1], blue) << "only the first slot was copied";
}

TEST_F(TwoRenderers, GetMaterialsCopiesEverySlotOnceAndSharedChangesReachOnlySharers) {
  const auto& own = a.GetMaterials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_TRUE(a.OwnsMaterial(0) && a.OwnsMaterial(1));
  // Copied out before the second call because own is only a reference: if that call filled the
  // slots again, own[0] could change with them.
  MaterialPtr first = own[0];
  a.GetMaterials();
  EXPECT_EQ(a.sharedMaterials()[0], first) << "a second call makes no new copies";

  // The copies already exist here. Writing to red therefore reaches b, which still points at it,
  // while a keeps the colour red had when it was copied.
  red->SetColor(Color::black());
  EXPECT_EQ(b.sharedMaterial()->color(), Color::black());
  EXPECT_EQ(a.sharedMaterial()->color(), Color::red()) << "the copy is no longer shared";
}

TEST_F(TwoRenderers, SettingASharedMaterialDropsTheCopyAndTheNextAccessCopiesAgain) {
  MaterialPtr first = a.material();
  // Replaces slot 0 and ends its ownership, so the next material() call has to copy again, this
  // time from blue. The local first keeps the old copy alive, so the new one cannot land on the
  // same address and pass for it.
  a.SetSharedMaterial(blue);
  EXPECT_EQ(a.sharedMaterial(), blue);
  EXPECT_FALSE(a.OwnsMaterial(0));
  MaterialPtr second = a.material();
  EXPECT_NE(second, blue);
  EXPECT_NE(second, first);
  // The "(Instance)" suffix goes on the copy's name, not on the source's.
  EXPECT_EQ(blue->name(), "Blue");
}

TEST_F(TwoRenderers, ACopiedObjectSharesTheOriginalsCopyUntilItAsksForItsOwn) {
  MaterialPtr own = a.material();
  GameObject& clone = world.Instantiate(a.gameObject());
  auto* c = clone.GetComponent<MeshRenderer>();
  ASSERT_NE(c, nullptr);
  // The clone takes over the pointer but not the ownership of it. That is why its own material()
  // call makes a further copy instead of handing out the one a is using.
  EXPECT_EQ(c->sharedMaterial(), own);
  EXPECT_FALSE(c->OwnsMaterial(0));
  EXPECT_NE(c->material(), own) << "the clone makes a copy of its own";
  EXPECT_EQ(a.sharedMaterial(), own);
}

TEST_F(TwoRenderers, PropertyBlocksStayPerRendererOverOneSharedMaterial) {
  // One block serves both renderers in turn: read, change, set. Reusing it shows that a renderer
  // keeps its own values, since the later edits made for b must not turn a's green into red.
  MaterialPropertyBlock block;
  a.GetPropertyBlock(block);
  block.SetColor("_ColorOut", Color::green());
  block.SetFloat("_OutWidth", 2);
  a.SetPropertyBlock(block);

  b.GetPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty()) << "reading b's block replaces what the block held";
  block.SetColor("_ColorOut", Color::red());
  block.SetVector("_MainTex_ST", {2, 2, 0, 0});
  b.SetPropertyBlock(block);

  MaterialPropertyBlock readA, readB;
  a.GetPropertyBlock(readA);
  b.GetPropertyBlock(readB);
  EXPECT_EQ(readA.GetColor("_ColorOut"), Color::green());
  EXPECT_FLOAT_EQ(readA.GetFloat("_OutWidth"), 2);
  EXPECT_FALSE(readA.HasVector("_MainTex_ST"));
  EXPECT_EQ(readB.GetColor("_ColorOut"), Color::red());
  EXPECT_EQ(readB.GetVector("_MainTex_ST"), Vector4(2, 2, 0, 0));
  // The width was set only for a. It would turn up here if reading b's empty block had merged into
  // the old contents instead of replacing them.
  EXPECT_FALSE(readB.HasFloat("_OutWidth"));
  EXPECT_EQ(a.sharedMaterial(), red) << "blocks never copy the material";
  EXPECT_FALSE(red->Has("_ColorOut"));
}

TEST(RendererBounds, FollowTheMeshThroughPositionScaleAndTurn) {
  struct Case {
    const char* name;
    Vector3 position, scale, euler, meshSize;
    Vector3 center, size;
  };
  // A 2 x 2 footprint turned by 45 degrees about y spans its diagonal on x and z, 2 * sqrt(2) or
  // about 2.83, while the height stays 1.
  const float diag = 2.0f * std::sqrt(2.0f);
  const Case cases[] = {
      {"unit box at origin", {}, Vector3::one(), {}, {1, 1, 1}, {}, {1, 1, 1}},
      {"moved and scaled", {10, 0, -3}, {2, 1, 3}, {}, {1, 2, 1}, {10, 0, -3}, {2, 2, 3}},
      {"turned 45 degrees",
       {0, 1, 0},
       Vector3::one(),
       {0, 45, 0},
       {2, 1, 2},
       {0, 1, 0},
       {diag, 1, diag}},
  };
  World world;
  for (const Case& c : cases) {
    auto& go = world.CreateGameObject(c.name);
    go.transform().SetPosition(c.position);
    // The objects have no parent, so the local scale is the whole scale: a {1, 2, 1} mesh scaled
    // by {2, 1, 3} gives a size of {2, 2, 3}.
    go.transform().SetLocalScale(c.scale);
    go.transform().SetEulerAngles(c.euler);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(PrimitiveType::Box, c.meshSize);
    Bounds b = r.bounds();
    for (int axis = 0; axis < 3; ++axis) {
      // Centre and size lie in one array, so axis picks the centre and axis + 3 the size along the
      // same axis.
      const float got[] = {b.center.x, b.center.y, b.center.z, b.size().x, b.size().y, b.size().z};
      const float want[] = {c.center.x, c.center.y, c.center.z, c.size.x, c.size.y, c.size.z};
      EXPECT_NEAR(got[axis], want[axis], 1e-4f) << c.name << " centre axis " << axis;
      EXPECT_NEAR(got[axis + 3], want[axis + 3], 1e-4f) << c.name << " size axis " << axis;
    }
  }
}

TEST(RendererBounds, BelowTurnedAndStretchedParentsHoldEveryCornerOfTheMeshExactly) {
  // A child box under a turned, unevenly scaled parent (the chain shears it) and a grandchild
  // turned again: the box must be the tightest around the eight corners taken through the
  // whole chain.
  World world;
  auto& top = world.CreateGameObject("top");
  top.transform().SetPosition({3, -1, 2});
  top.transform().SetEulerAngles({0, 30, 0});
  top.transform().SetLocalScale({2, 0.5f, 1});
  auto& mid = world.CreateGameObject("mid", &top.transform());
  mid.transform().SetLocalPosition({1, 2, -1});
  mid.transform().SetLocalEulerAngles({20, 45, 10});
  auto& low = world.CreateGameObject("low", &mid.transform());
  low.transform().SetLocalPosition({0, 1.3f, 0});
  low.transform().SetLocalEulerAngles({-35, 0, 60});
  low.transform().SetLocalScale({1, 3, 0.25f});
  for (GameObject* go : {&top, &mid, &low}) {
    auto& r = go->AddComponent<MeshRenderer>();
    // Three different side lengths, so that mixed-up axes give a visibly different box.
    r.mesh = std::make_shared<Mesh>(PrimitiveType::Box, Vector3(1, 2, 0.5f));
    Bounds local = r.localBounds();
    Vector3 lo = local.min(), hi = local.max();
    // Starts as a zero-size box on the first corner. Starting at the origin would wrongly pull the
    // origin into the result.
    Bounds want(go->transform().TransformPoint(lo), Vector3::zero());
    // The bits of i choose the corner: 1 for x, 2 for y, 4 for z. For example, i = 5 takes hi.x,
    // lo.y and hi.z. Corner 0 is already in the box.
    for (int i = 1; i < 8; ++i)
      want.Encapsulate(go->transform().TransformPoint(
          {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    Bounds got = r.bounds();
    auto at = [](Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(at(got.min(), axis), at(want.min(), axis), 1e-4f) << go->name() << " " << axis;
      EXPECT_NEAR(at(got.max(), axis), at(want.max(), axis), 1e-4f) << go->name() << " " << axis;
    }
  }
}

TEST(RendererBounds, ARendererWithoutAMeshIsAPointAtItsObject) {
  World world;
  auto& go = world.CreateGameObject("empty");
  go.transform().SetPosition({1, 2, 3});
  // Without a mesh there is no extent to transform, so the box shrinks to the object's position
  // and does not fall back to the world origin.
  Bounds b = go.AddComponent<MeshRenderer>().bounds();
  EXPECT_EQ(b.center, Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3::zero());
}

TEST(Shaders, BuiltInNamesAreFoundAndOthersOnlyOnceDeclared) {
  EXPECT_NE(Shader::Find("Custom/ObjOutline"), nullptr);
  EXPECT_NE(Shader::Find("Custom/ClearPass"), nullptr);
  EXPECT_EQ(Shader::Find("Custom/NotAShader"), nullptr);
  const Shader& declared = Shader::Declare("Custom/FrontLine");
  EXPECT_EQ(Shader::Find("Custom/FrontLine"), &declared);
  // Addresses are compared: declaring a name again returns the existing shader, so materials built
  // from the first declaration stay valid.
  EXPECT_EQ(&Shader::Declare("Custom/FrontLine"), &declared);
  Material m(declared);
  EXPECT_EQ(m.shader().name(), "Custom/FrontLine");
  EXPECT_EQ(m.color(), Color::white()) << "a fresh material reads white";
}
