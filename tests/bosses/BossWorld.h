#pragma once
// The army world plus what bosses, vehicles and the rewarded unit meet: the hero on the base
// zone's spawn point, the fail window, the hero canvas, the regeneration effect, the follow
// camera, the joystick knob and the smoke template. Movement that needs no navigation mesh
// (AirPlaneMovement) carries bosses and units around.
#include "army/AirPlaneMovement.h"
#include "army/ArmyWorld.h"
#include "combat/HealthRegenParticle.h"
#include "flow/MenuUI.h"
#include "flow/PlayerCanvas.h"
#include "flow/PlayerController.h"
#include "movement/CameraController.h"
#include "movement/Handle.h"
#include "platform/physics/BoxCollider.h"

namespace bosstest {

using engine::Vector3;

class BossWorld : public armytest::ArmyWorld {
 protected:
  void SetUp() override {
    ArmyWorld::SetUp();
    auto& spawn = Marker(base->gameObject(), "SpawnPoint");
    spawn.transform().SetPosition({0, 0, 2});
    base->playerSpawnPoint = &spawn.transform();

    auto& smoke = world.CreateTemplate("Poof");
    smoke.AddComponent<engine::ParticleSystem>().playOnAwake = false;
    gm->poof = &smoke;

    auto& heroGo = world.CreateGameObject("Hero");
    heroGo.SetTag("Player");
    heroGo.transform().SetPosition({0, 0, 2});
    heroBody = &heroGo.AddComponent<engine::BoxCollider>();
    hero = &heroGo.AddComponent<PlayerController>();
    hero->maxHp = 20;

    auto& ui = world.CreateGameObject("UI");
    menu = &ui.AddComponent<MenuUI>();
    menu->failWindow = &Marker(ui, "Fail");
    menu->failWindow->SetActive(false);
    menu->inGameWindow = &Marker(ui, "InGame");
    knob = &Marker(ui, "Knob").AddComponent<Handle>();

    auto& canvasGo = world.CreateGameObject("HeroCanvas", &heroGo.transform());
    canvas = &canvasGo.AddComponent<PlayerCanvas>();
    canvas->hpBar = &Marker(canvasGo, "HpBar");
    auto& regenGo = world.CreateGameObject("Regen", &heroGo.transform());
    regenGo.AddComponent<engine::ParticleSystem>().playOnAwake = false;
    regen = &regenGo.AddComponent<HealthRegenParticle>();

    auto& cam = world.CreateGameObject("Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<CameraController>();
    camera->target = &heroGo.transform();
  }

  /// Knob at local (x, y) within 100 of the joystick's centre.
  void Stick(float x, float y) { knob->transform().SetLocalPosition({x, y, 0}); }

  /// A hostile boss of class B at `at`, carried by a straight-line flyer of `speed`.
  template <class B>
  B& MakeBoss(Vector3 at, float speed, int hp = 50) {
    auto& go = world.CreateGameObject("Boss");
    go.transform().SetPosition(at);
    // The flyer starts first: its start hook would drop a destination sent before it.
    auto& m = go.AddComponent<AirPlaneMovement>();
    m.speed = speed;
    auto& b = go.AddComponent<B>();
    b.isEnemy = true;
    b.maxHp = hp;
    b.hpBar = &Marker(go, "HpBar");
    b.hpBar->SetActive(false);
    b.agent = &m;
    return b;
  }

  PlayerController* hero = nullptr;
  engine::Collider* heroBody = nullptr;
  MenuUI* menu = nullptr;
  Handle* knob = nullptr;
  PlayerCanvas* canvas = nullptr;
  HealthRegenParticle* regen = nullptr;
  CameraController* camera = nullptr;
};

}  // namespace bosstest
