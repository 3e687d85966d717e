#pragma once
// The hero's model with its look: six hats (2 and 5 tagged "Gold") under "Hats" and four
// body materials (2 is "GoldShiny"), a body renderer, and a recorder of OnChange.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cosmetics/SkinChanger.h"
#include "game/GameRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/WorldTest.h"

namespace cosmeticstest {

class SkinWorld : public support::WorldTest<50> {
 protected:
  static constexpr int kHats = 6;

  void SetUp() override {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::PlayerPrefs::Reset();
    SkinChanger::ResetCatalogue();
    engine::Random::InitState(7);
  }
  void TearDown() override {
    engine::PlayerPrefs::Reset();
    SkinChanger::ResetCatalogue();
  }

  static engine::MaterialPtr Mat(const std::string& name) {
    return std::make_shared<engine::Material>(engine::Shader::Declare("Standard"), name);
  }

  /// Builds the model; creation runs at once, Start at the next frame.
  SkinChanger& Build() {
    auto& model = world.CreateGameObject("Model");
    auto& hatsGo = world.CreateGameObject("Hats", &model.transform());
    for (int i = 0; i < kHats; ++i) {
      auto& hat = world.CreateGameObject("Hat" + std::to_string(i), &hatsGo.transform());
      if (i == 2 || i == 5) hat.SetTag("Gold");
      hat.SetActive(false);
    }
    auto& bodyGo = world.CreateGameObject("Body", &model.transform());
    body = &bodyGo.AddComponent<engine::SkinnedMeshRenderer>();
    // The changer is added to a switched-off object so its fields are set before creation.
    model.SetActive(false);
    skin = &model.AddComponent<SkinChanger>();
    skin->hats = &hatsGo.transform();
    skin->Mats = {Mat("Red"), Mat("Blue"), Mat("GoldShiny"), Mat("Green")};
    skin->body = body;
    model.SetActive(true);
    SkinChanger::SubscribeOnChange(skin, "record", [this](int hat, const engine::MaterialPtr& m) {
      told.emplace_back(hat, m ? m->name() : "");
    });
    return *skin;
  }
  /// Ids of the hats switched on.
  std::vector<int> HatsShown() const {
    std::vector<int> on;
    for (int i = 0; i < skin->hats->childCount(); ++i)
      if (skin->hats->GetChild(i).gameObject().activeSelf()) on.push_back(i);
    return on;
  }

  SkinChanger* skin = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  std::vector<std::pair<int, std::string>> told;
};

}  // namespace cosmeticstest
