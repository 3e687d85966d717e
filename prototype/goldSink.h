#pragma once
// goldSink: an upgrade station under a production building. While the hero stands in its
// trigger the upgrade panel shows the building's level and the price of the next one; the
// hero's upgrade button spends gold on it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class GameObject;
class Text;
}  // namespace engine

namespace Legacy {
namespace Production {
class ProductionBuilding;
}

class goldSink : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<goldSink>& r);

  // Found by name at creation: the panel "UpgradeUI" and its texts.
  engine::Ref<engine::GameObject> upgradeUI;
  engine::Ref<engine::Text> buildingNameText;
  engine::Ref<engine::Text> countAmountText;
  engine::Ref<engine::Text> countUpgradeText;
  engine::Ref<engine::Text> powerAmountText;
  engine::Ref<engine::Text> powerUpgradeText;
  engine::Ref<engine::Text> priceText;
  /// The building on the parent object.
  engine::Ref<Production::ProductionBuilding> _productionBuilding;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// Writes the building's current level and the gain of the next one (or "MAX") to the panel.
  void UpdateInfo();
  /// Buys the next level with the hero's gold when it can be bought and paid; refreshes the
  /// panel in every case.
  void Upgrade();

 private:
  void ShowPanel(bool on);
};

}  // namespace Legacy
