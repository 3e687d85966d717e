#pragma once
// PlayerUpgradeZone: the hero pad of a zone. Its trigger opens the hero upgrade window while
// the zone is friendly; its arrow shows while either next hero upgrade is affordable and its
// text the lower of the two next prices. It refreshes on gem changes only.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
class Text;
}  // namespace engine
class Level;

class PlayerUpgradeZone : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<PlayerUpgradeZone>& r);

  engine::Ref<Level> level;  // found at start: the nearest Level on this object or above
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::Text> costText;  // "{price} gems"; empty when both tracks are at the top
  engine::Ref<engine::GameObject> friendStuff;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void OnGemsChanged(int gems);
  void ChangeStateLevel(bool isFriend);
  bool Friendly() const;
};
