/*
 * Activates the social SDK at once if it is already running; otherwise initialises it and
 * activates from the callback.
 */
#include "services/FBInitialize.h"

#include "platform/core/Time.h"
#include "platform/sdk/Social.h"
#include "platform/serialization/Reflection.h"

void FBInitialize::Awake() {
  auto& social = engine::sdk::Social::Get();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Init(
      this, [this] { InitCallback(); }, &FBInitialize::OnHideUnity);
}

void FBInitialize::InitCallback() {
  auto& social = engine::sdk::Social::Get();
  // The callback can arrive without a successful start, so the state is checked again before
  // activating.
  if (social.IsInitialized()) social.ActivateApp();
}

void FBInitialize::OnHideUnity(bool isGameShown) {
  engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FBInitialize::Reflect(engine::Reflection<FBInitialize>&) {}
