/*
 * Loads a chain scene, generated as text from ChainOptions, into the test world and registers a
 * loader that builds the same scene again on a reload; gm() and zone() reach into the running game
 * and need Load() to have run first.
 */
#pragma once
// A world loaded with a chain scene, memory-only stored settings and a fixed frame time.
#include <gtest/gtest.h>

#include <string>

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "game/GameRegistry.h"
#include "platform/core/World.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/ChainScene.h"
#include "support/WorldTest.h"

namespace flowtest {

class ChainFixture : public support::WorldTest<50> {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::PlayerPrefs::Reset();
  }
  void TearDown() override { engine::PlayerPrefs::Reset(); }

  void Load(const ChainOptions& options = {}) {
    auto r = engine::SceneLoader::LoadText(world, ChainScene(options), "chain.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // The options are captured by value, because Load() has returned by the time a reload calls
    // this.
    world.SetSceneLoader([options](engine::World& w, int) {
      engine::SceneLoader::LoadText(w, ChainScene(options), "chain.json");
    });
  }
  GameManager& gm() { return *GameManager::Instance; }
  Level& zone(int i) { return *gm().levels[static_cast<size_t>(i)]; }
};

}  // namespace flowtest
