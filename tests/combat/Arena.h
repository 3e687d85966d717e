/*
 * Provides the fixture on which combat tests build their scenes. SetUp() creates the managers that
 * fights report to, and the helpers then make fighters with Combatant(), arm them with Gun() using
 * a BulletTemplate(), and count results with Played() and Bullets(). Helpers only create and
 * configure: a test must run a frame before fighters act or take damage. All objects belong to the
 * fixture's world, so the returned references hold only until that world destroys them.
 */
#pragma once
// A small world for combat scenarios: a game manager with side materials, a sound manager
// with real sources, and helpers that make combatants, shooters and bullet templates.
#include <gtest/gtest.h>

#include <string>

#include "combat/Target.h"
#include "economy/SpawnerBonuses.h"
#include "flow/BulletController.h"
#include "flow/GameManager.h"
#include "flow/ShootController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TrailRenderer.h"
#include "services/SoundManager.h"
#include "support/WorldTest.h"

namespace combattest {

class Arena : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    auto& managers = world.CreateGameObject("Managers");
    auto& gm = managers.AddComponent<GameManager>();
    const auto& shader = engine::Shader::Declare("Standard");
    gm.friendlyMat = std::make_shared<engine::Material>(shader, "Friendly");
    gm.enemyMat = std::make_shared<engine::Material>(shader, "Enemy");
    // Combat tests run without zones, so the manager is left with an empty level list.
    gm.levels.clear();
    auto& sounds = world.CreateGameObject("Sounds");
    auto& sm = sounds.AddComponent<SoundManager>();
    sm.shoot = &Source(sounds, "Shoot", engine::SynthKind::Shot);
    sm.shootEnemy = &Source(sounds, "ShootEnemy", engine::SynthKind::Shot);
    sm.explosion = &Source(sounds, "Explosion", engine::SynthKind::Explosion);
    sm.chest = &Source(sounds, "Chest", engine::SynthKind::Chest);
    sm.chestGold = &Source(sounds, "ChestGold", engine::SynthKind::ChestGold);
    sm.kdShoot = 0.5f;
    sm.kdShootEnemy = 0.3f;
  }

  engine::AudioSource& Source(engine::GameObject& parent, const std::string& name,
                              engine::SynthKind kind) {
    // The object's name and its place under a parent matter: Played() recognises a source by the
    // last part of its path.
    auto& go = world.CreateGameObject(name, &parent.transform());
    auto& src = go.AddComponent<engine::AudioSource>();
    src.clip = std::make_shared<engine::AudioClip>(kind, 1.0f, name);
    return src;
  }

  /// How many sounds were played from the source object `name`.
  int Played(const std::string& name) {
    int n = 0;
    // The slash makes the whole last path part match, so a source whose name merely ends in the
    // same letters is not counted. The log is read from its beginning, so a test interested in one
    // action has to compare counts before and after.
    for (auto& e : world.System<engine::AudioLog>().entries())
      if (e.source.ends_with("/" + name)) ++n;
    return n;
  }

  // T has to offer the side flag and maximum health of a Target. Both are set before the first
  // frame, so start hooks already see the final values.
  template <class T = Target>
  T& Combatant(const std::string& name, bool enemy, engine::Vector3 at, int hp = 10) {
    auto& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    auto& t = go.AddComponent<T>();
    t.isEnemy = enemy;
    t.maxHp = hp;
    return t;
  }

  // Every call makes a separate template with its own mesh and trail renderers. As a template it
  // is not a scene root and does not count in Bullets().
  BulletController& BulletTemplate() {
    auto& tpl = world.CreateTemplate("Bullet");
    auto& body = tpl.AddComponent<engine::MeshRenderer>();
    auto& trail = tpl.AddComponent<engine::TrailRenderer>();
    auto& b = tpl.AddComponent<BulletController>();
    b.render = &body;
    b.line = &trail;
    // Both keys carry the same colour and full alpha, so the trail has one solid colour over its
    // length: red for the hostile side, blue for the friendly one.
    b.enemy.SetKeys({{engine::Color::red(), 0}, {engine::Color::red(), 1}}, {{1, 0}, {1, 1}});
    b.friend_.SetKeys({{engine::Color::blue(), 0}, {engine::Color::blue(), 1}}, {{1, 0}, {1, 1}});
    return b;
  }

  ShootController& Gun(Target& owner, BulletController& bullet, float coolDown = 1,
                       int damage = 2) {
    // The gun sits on its owner's own object and so goes when the owner is destroyed. It has no
    // target yet; tests give it one by invoking the owner's changeTarget event.
    auto& s = owner.gameObject().AddComponent<ShootController>();
    s.main = &owner;
    s.bulletPref = &bullet;
    s.coolDown = coolDown;
    s.damage = damage;
    s.speed = 20;
    return s;
  }

  /// Live bullets in the scene.
  int Bullets() {
    int n = 0;
    // A spent bullet stays among the roots until its destruction is carried out, so pending ones
    // are left out. Only roots are looked at, so a bullet parented to something would be missed.
    for (engine::Transform* t : world.roots())
      if (t->gameObject().GetComponent<BulletController>() && !t->gameObject().destroyPending())
        ++n;
    return n;
  }
};

}  // namespace combattest
