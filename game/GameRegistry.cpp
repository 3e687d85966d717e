#include "game/GameRegistry.h"

#include "army/ArmyComponents.h"
#include "combat/CombatComponents.h"
#include "cosmetics/CosmeticsComponents.h"
#include "economy/EconomyComponents.h"
#include "flow/FlowComponents.h"
#include "movement/MovementComponents.h"
#include "presentation/PresentationComponents.h"
#include "prototype/PrototypeComponents.h"
#include "services/ServicesComponents.h"
#include "upgrades/UpgradesComponents.h"

namespace game {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  // Lower folders first (the order the module graph lists them); the order of registration
  // only numbers the classes and changes nothing a scene does.
  RegisterServicesComponents();
  RegisterPresentationComponents();
  RegisterCosmeticsComponents();
  RegisterEconomyComponents();
  RegisterCombatComponents();
  RegisterMovementComponents();
  RegisterFlowComponents();
  RegisterUpgradesComponents();
  RegisterArmyComponents();
  RegisterPrototypeComponents();
}

}  // namespace game
