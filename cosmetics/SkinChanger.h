#pragma once
// SkinChanger: the hero's looks. Hats are the children of `hats` (one shown at a time), body
// materials the entries of `Mats`; unlocks are stored per item ("HatId{n}", "BodyId{n}") and
// the worn items as "HatId" / "BodyId". Items 0 are always unlocked. Locked items are split
// into ordinary and gold ones (a hat object tagged "Gold", a material named with "Gold").
// The lists and operations are class-wide so the skin screens and the win popup reach them.
#include <functional>
#include <string>
#include <vector>

#include "cosmetics/ChestData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class SkinChanger : public engine::Behaviour {
 public:
  using Listener = std::function<void(int hatId, const engine::MaterialPtr& body)>;
  using IdList = std::vector<int>;

  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<SkinChanger>& r);

  static inline engine::Ref<SkinChanger> Instance;

  engine::Ref<engine::Transform> hats;    // child n is hat n, all switched off in the scene
  std::vector<engine::MaterialPtr> Mats;  // body material n
  engine::Ref<engine::SkinnedMeshRenderer> body;

  void Awake() override;
  void Start() override;

  /// Puts on hat `id` (the only hat shown) and stores it; no unlock check.
  void ChangeHat(int id);
  /// Puts material `id` on the body and stores it; no unlock check.
  void ChangeMaterial(int id);

  // ---- Class-wide ----
  static const IdList& IdHatUnlock() { return hatUnlock_; }
  static const IdList& IdHatNotUnlock() { return hatLocked_; }
  static const IdList& IdHatNotUnlockGold() { return hatLockedGold_; }
  static const IdList& IdMaterialUnlock() { return matUnlock_; }
  static const IdList& IdMaterialNotUnlock() { return matLocked_; }
  static const IdList& IdMaterialNotUnlockGold() { return matLockedGold_; }
  static int HatId() { return hatId_; }
  static int BodyId() { return bodyId_; }
  static int MaxHatId();
  static int MaxBodyId();
  static bool HasLockedHats() { return !hatLocked_.empty() || !hatLockedGold_.empty(); }
  static bool HasLockedMats() { return !matLocked_.empty() || !matLockedGold_.empty(); }
  /// Position of the worn hat / material in its unlocked list, -1 if not there.
  static int HatSelector();
  static int BodySelector();
  static engine::MaterialPtr BodyMat();

  static void ChangeHatId(int id);
  static void ChangeMaterialId(int id);
  /// Puts on the item at `position` of IdHatUnlock / IdMaterialUnlock.
  static void ChangeHatSelector(int position);
  static void ChangeMaterialSelector(int position);
  /// Appends to the unlocked list and stores the unlock; the caller takes it off its locked list.
  static void UnlockHat(int id);
  static void UnlockMat(int id);
  /// Unlocks, puts on and returns a random locked item (gold with chance 1/2 while any is
  /// left); -1, logged, when nothing is locked.
  static int UnlockRandomHat();
  static int UnlockRandomMat();
  /// Unlocks and puts on one random locked hat or material; both ids -1 when nothing is locked.
  static ChestData GetChestReward();

  /// Told (hat id, body material) after every change of look.
  static void SubscribeOnChange(const engine::Object* owner, std::string operation, Listener fn);
  static void UnsubscribeOnChange(const engine::Object* owner, std::string_view operation);

  /// Empties the class-wide lists and the worn ids (tests).
  static void ResetCatalogue();

 private:
  void ScanHats();
  void ScanMats();
  void ShowOnlyHat(int id);
  void TellListeners();
  engine::MaterialPtr WornMaterial() const;
  /// Takes a random id off `gold` (chance 1/2) or `plain`; whichever is empty is skipped.
  static int DrawLocked(IdList& plain, IdList& gold);
  static engine::Event<int, const engine::MaterialPtr&>& OnChange();

  static inline IdList hatUnlock_, hatLocked_, hatLockedGold_;
  static inline IdList matUnlock_, matLocked_, matLockedGold_;
  static inline int hatId_ = 0;
  static inline int bodyId_ = 0;
};
