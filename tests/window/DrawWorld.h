/*
 * Gives the window tests a fixture whose world, camera and screen size are ready before each test
 * body runs. SetUp registers the component types, sets the screen size and builds the camera and
 * the two shared materials; tests then place objects with Unit and tick the world through the base
 * class. The screen size is static state, so TearDown has to put it back. Derived fixtures that
 * override SetUp or TearDown must call these versions too.
 */
#pragma once
// A small world to draw: a main camera looking down the +z axis from behind, materials of
// both sides, and helpers that place mesh renderers. Ticked with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/serialization/EngineComponents.h"
#include "support/WorldTest.h"

namespace window_test {

class DrawWorld : public support::WorldTest<60> {
 protected:
  // Half of the 1080 by 1920 size that TearDown restores, so one canvas unit is half a pixel here.
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    engine::RegisterEngineComponents();
    engine::Screen::SetSize(kWidth, kHeight);
    auto& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 10, -20});
    cam.transform().SetEulerAngles({30, 0, 0});
    camera = &cam.AddComponent<engine::Camera>();
    friendly = Mat("Friendly", {0.2f, 0.4f, 1, 1});
    enemy = Mat("Enemy", {1, 0.2f, 0.2f, 1});
  }
  void TearDown() override { engine::Screen::SetSize(1080, 1920); }

  static engine::MaterialPtr Mat(const std::string& name, engine::Color c,
                                 const std::string& shader = "Standard") {
    auto m = std::make_shared<engine::Material>(engine::Shader::Declare(shader), name);
    m->SetColor(c);
    return m;
  }

  engine::MeshRenderer& Unit(const std::string& name, engine::Vector3 at,
                             engine::PrimitiveType type, const engine::MaterialPtr& mat) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Primitive(type);
    // Units given the same pointer share one material, so changing its colour affects them all.
    r.SetSharedMaterial(mat);
    return r;
  }

  engine::Camera* camera = nullptr;
  engine::MaterialPtr friendly, enemy;
};

}  // namespace window_test
