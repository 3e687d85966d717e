/*
 * Puts together in code what the hero depends on, so that a test needs no scene file. A test first
 * stores any levels it wants, then calls Build once, then ticks the world and works through the
 * protected pointers. Build creates the wallets, the upgrade window, the fail window and joystick,
 * and finally the hero, and fills in the references between them. The hero's movement is replaced
 * by a spy, so steering can be checked as a destination without anything walking there.
 */
#pragma once
// A small world around the hero built in code: wallets, the hero upgrade window with a
// four-row table, a joystick with its knob, the hero (tagged "Player") with a movement that
// records what it is asked, its canvas and the regeneration effect, and the fail window.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "combat/HealthRegenParticle.h"
#include "economy/GemsUI.h"
#include "economy/MoneyUI.h"
#include "flow/GameManager.h"
#include "flow/MenuUI.h"
#include "flow/PlayerCanvas.h"
#include "flow/PlayerController.h"
#include "flow/PlayerUpgradeUI.h"
#include "game/GameRegistry.h"
#include "hero/GameTest.h"
#include "movement/AgentMovement.h"
#include "movement/Handle.h"
#include "movement/JoyStick.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace herotest {

/// Records the destinations and looks the hero hands to its movement.
class SpyMovement : public AgentMovement {
 public:
  // Empty until the first call, then overwritten by each later one, so it holds the latest request
  // and not a history.
  std::optional<engine::Vector3> destination;
  // The base version is not called, so a request made here does not reach AgentMovement. The looks
  // need no override: tests read LookingStatus, lookPos and lookTarget from the base class.
  void ChangeDestination(engine::Vector3 d) override { destination = d; }
};

class HeroWorld : public GameTest {
 protected:
  /// Rows (costHp, costDamage, hp): 10/20/100, 15/25/120, 30/40/150, -/-/200.
  static std::vector<PlayerLevel> Table() {
    // A row's index is the level, so level 2 means 150 health. The tests rely on these numbers, so
    // changing a row changes what they must expect. The last row has costs of 0 because no level
    // follows it.
    return {{10, 20, 100, 0}, {15, 25, 120, 0}, {30, 40, 150, 0}, {0, 0, 200, 0}};
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return world.CreateGameObject(name, &parent.transform());
  }

  /// Builds everything; the world has not ticked yet.
  void Build() {
    auto& managers = world.CreateGameObject("Managers");
    money = &managers.AddComponent<MoneyUI>();
    money->moneyText = &Child(managers, "MoneyText").AddComponent<engine::Text>();
    gems = &managers.AddComponent<GemsUI>();
    gems->gemsText = &Child(managers, "GemsText").AddComponent<engine::Text>();
    BuildUpgradeWindow(managers);
    auto& ui = world.CreateGameObject("UI");
    menu = &ui.AddComponent<MenuUI>();
    menu->failWindow = &Child(ui, "Fail");
    // Hidden from the start, so that finding it active later proves that the hero's death opened
    // it.
    menu->failWindow->SetActive(false);
    auto& stick = Child(ui, "Stick");
    joystick = &stick.AddComponent<JoyStick>();
    auto& knob = Child(stick, "Knob");
    knob.AddComponent<Handle>();
    // Tests move this transform directly to steer the hero without a pointer.
    joystick->handle = &knob.transform();
    BuildHero();
  }

  // Fills the window's object and text references with bare children. It leaves lookAt unset; a
  // test that needs it adds the constraint itself.
  void BuildUpgradeWindow(engine::GameObject& managers) {
    auto& w = Child(managers, "Upgrades");
    upgrades = &w.AddComponent<PlayerUpgradeUI>();
    upgrades->costs = Table();
    upgrades->window = &Child(w, "Window");
    upgrades->window->SetActive(false);
    upgrades->coverHp = &Child(w, "CoverHp");
    upgrades->coverDamage = &Child(w, "CoverDamage");
    upgrades->rewardHp = &Child(w, "RewardHp");
    upgrades->rewardDamage = &Child(w, "RewardDamage");
    upgrades->hpLevelText = &Child(w, "HpLevel").AddComponent<engine::Text>();
    upgrades->damageLevelText = &Child(w, "DamageLevel").AddComponent<engine::Text>();
    upgrades->costHp = &Child(w, "CostHp").AddComponent<engine::Text>();
    upgrades->costDamage = &Child(w, "CostDamage").AddComponent<engine::Text>();
    upgrades->costHpObj = &Child(w, "CostHpObj");
    upgrades->costDamageObj = &Child(w, "CostDamageObj");
    upgrades->maxHpObj = &Child(w, "MaxHpObj");
    upgrades->maxDamageObj = &Child(w, "MaxDamageObj");
  }

  void BuildHero() {
    auto& go = world.CreateGameObject("Hero");
    go.SetTag("Player");
    hero = &go.AddComponent<PlayerController>();
    // The regeneration tests count frames against this half second, so a change here means new
    // numbers there.
    hero->speedHealthUp = 0.5f;
    movement = &go.AddComponent<SpyMovement>();
    hero->movement = movement;
    auto& canvasGo = Child(go, "Canvas");
    // The canvas test expects this same offset from the hero's position.
    canvasGo.transform().SetLocalPosition(PlayerCanvas::kAbove);
    canvas = &canvasGo.AddComponent<PlayerCanvas>();
    canvas->hpBar = &Child(canvasGo, "HpBar");
    // Created as a root object and not under the hero, so the regeneration test can see it become
    // the hero's child once healing starts.
    auto& fx = world.CreateGameObject("Regen");
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    // playOnAwake is cleared after the component has been added, so Stop also covers a system that
    // began to play as it was added. The effect has to be silent here, or the test could not tell
    // that healing started it.
    ps.Stop();
    regen = &fx.AddComponent<HealthRegenParticle>();
  }

  // Null until Build has run. They point at components that live in the world and must not be
  // deleted through these pointers.
  MoneyUI* money = nullptr;
  GemsUI* gems = nullptr;
  PlayerUpgradeUI* upgrades = nullptr;
  MenuUI* menu = nullptr;
  JoyStick* joystick = nullptr;
  PlayerController* hero = nullptr;
  SpyMovement* movement = nullptr;
  PlayerCanvas* canvas = nullptr;
  HealthRegenParticle* regen = nullptr;
};

}  // namespace herotest
