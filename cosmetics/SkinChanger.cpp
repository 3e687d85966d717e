/*
 * Loads, changes and stores the hero's look. Awake reads the worn ids and sorts the items into
 * unlocked, locked and gold lists from the saved flags; Start then dresses the model and tells the
 * listeners. Later changes update the model, the worn id and the save before the event fires. A
 * random unlock moves an id from a locked list to the unlocked one and puts the item on. Lists and
 * worn ids are static, while the hat objects and materials belong to Instance, so the static calls
 * allow for it being absent.
 */
#include "cosmetics/SkinChanger.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/serialization/Reflection.h"
#include "platform/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
std::string HatKey(int id) { return "HatId" + std::to_string(id); }
std::string BodyKey(int id) { return "BodyId" + std::to_string(id); }

int PositionOf(const std::vector<int>& list, int id) {
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

/// A stored id from another catalogue would index past this one: wear item 0 instead.
int StoredId(const char* key, int count) {
  // With 5 items, a stored 7 or -1 gives 0. An empty catalogue gives 0 as well, which is then no
  // valid index, so later users of the id check the range again.
  int id = PlayerPrefs::GetInt(key, 0);
  if (id >= 0 && id < count) return id;
  engine::Log::Warn("stored \"{}\" {} is outside the {} items of the catalogue; wearing 0", key, id,
                    count);
  return 0;
}
}  // namespace

engine::Event<int, const engine::MaterialPtr&>& SkinChanger::OnChange() {
  // Built on first use, so a listener can subscribe before any SkinChanger has woken.
  static engine::Event<int, const engine::MaterialPtr&> e;
  return e;
}

void SkinChanger::Awake() {
  // Set before the scans: MaxHatId and MaxBodyId count through Instance and would give 0 without
  // it.
  Instance = this;
  bodyId_ = StoredId("BodyId", static_cast<int>(Mats.size()));
  hatId_ = StoredId("HatId", hats ? hats->childCount() : 0);
  // Written before the scans read the flags, so that item 0 lands in the unlocked lists.
  PlayerPrefs::SetInt(HatKey(0), 1);
  PlayerPrefs::SetInt(BodyKey(0), 1);
  ScanHats();
  ScanMats();
}

void SkinChanger::ScanHats() {
  // Emptied first: the class-wide lists outlive a scene reload.
  hatUnlock_.clear();
  hatLocked_.clear();
  hatLockedGold_.clear();
  // Without hats the count is 0, so the loop body needs no null check. The saved flag is tested
  // before the tag, which puts an unlocked gold hat among the unlocked ones.
  for (int i = 0; i < MaxHatId(); ++i) {
    if (PlayerPrefs::GetInt(HatKey(i), 0) == 1)
      hatUnlock_.push_back(i);
    else if (hats->GetChild(i).gameObject().CompareTag("Gold"))
      hatLockedGold_.push_back(i);
    else
      hatLocked_.push_back(i);
  }
}

void SkinChanger::ScanMats() {
  matUnlock_.clear();
  matLocked_.clear();
  matLockedGold_.clear();
  for (int i = 0; i < MaxBodyId(); ++i) {
    // An empty entry is still listed, as an ordinary one while locked, so that ids remain
    // positions in Mats.
    const auto& mat = Mats[static_cast<size_t>(i)];
    if (PlayerPrefs::GetInt(BodyKey(i), 0) == 1)
      matUnlock_.push_back(i);
    else if (mat && mat->name().find("Gold") != std::string::npos)
      matLockedGold_.push_back(i);
    else
      matLocked_.push_back(i);
  }
}

void SkinChanger::Start() {
  if (body && bodyId_ < MaxBodyId()) body->SetSharedMaterial(BodyMat());
  if (hats && hatId_ < MaxHatId()) hats->GetChild(hatId_).gameObject().SetActive(true);
  // A listener that caught up before Awake saw the ids from before loading; this call brings it up
  // to date.
  OnChange().Invoke(hatId_, BodyMat());
}

void SkinChanger::ChangeHat(int id) {
  ShowOnlyHat(id);
  // Set before TellListeners, which sends hatId_ and would otherwise announce the previous hat.
  hatId_ = id;
  PlayerPrefs::SetInt("HatId", id);
  TellListeners();
}

void SkinChanger::ShowOnlyHat(int id) {
  if (!hats) return;
  // All hats go off first, so an id outside the range leaves none shown.
  for (int i = 0; i < hats->childCount(); ++i) hats->GetChild(i).gameObject().SetActive(false);
  if (id >= 0 && id < hats->childCount()) hats->GetChild(id).gameObject().SetActive(true);
}

void SkinChanger::ChangeMaterial(int id) {
  if (body && id >= 0 && id < MaxBodyId()) body->SetSharedMaterial(Mats[static_cast<size_t>(id)]);
  bodyId_ = id;
  PlayerPrefs::SetInt("BodyId", id);
  TellListeners();
}

void SkinChanger::TellListeners() { OnChange().Invoke(hatId_, WornMaterial()); }

// Reads back what the body really wears. After an id outside Mats the body keeps its old material,
// while BodyMat gives null.
engine::MaterialPtr SkinChanger::WornMaterial() const {
  return body ? body->sharedMaterial() : BodyMat();
}

// ---- Class-wide ----

int SkinChanger::MaxHatId() {
  return Instance && Instance->hats ? Instance->hats->childCount() : 0;
}
int SkinChanger::MaxBodyId() { return Instance ? static_cast<int>(Instance->Mats.size()) : 0; }
int SkinChanger::HatSelector() { return PositionOf(hatUnlock_, hatId_); }
int SkinChanger::BodySelector() { return PositionOf(matUnlock_, bodyId_); }

engine::MaterialPtr SkinChanger::BodyMat() {
  // Covers a missing Instance too, since MaxBodyId is then 0 and the next line is not reached.
  if (bodyId_ < 0 || bodyId_ >= MaxBodyId()) return nullptr;
  return Instance->Mats[static_cast<size_t>(bodyId_)];
}

void SkinChanger::ChangeHatId(int id) {
  if (Instance) Instance->ChangeHat(id);
}
void SkinChanger::ChangeMaterialId(int id) {
  if (Instance) Instance->ChangeMaterial(id);
}

void SkinChanger::ChangeHatSelector(int position) {
  // The argument is a place in the unlocked list, not an id: with hats 0, 3 and 5 unlocked,
  // position 1 puts on hat 3. An assert vanishes under NDEBUG, so the caller must keep to the
  // range; the -1 that HatSelector can return is not accepted.
  assert(position >= 0 && position < static_cast<int>(hatUnlock_.size()) && "hat selector");
  ChangeHatId(hatUnlock_[static_cast<size_t>(position)]);
}

void SkinChanger::ChangeMaterialSelector(int position) {
  assert(position >= 0 && position < static_cast<int>(matUnlock_.size()) && "material selector");
  ChangeMaterialId(matUnlock_[static_cast<size_t>(position)]);
}

void SkinChanger::UnlockHat(int id) {
  // Appended without a duplicate check, so the id must not be listed yet. Unlocking 1 after 0 and
  // 2 gives 0, 2, 1 until the next scan restores ascending order.
  hatUnlock_.push_back(id);
  PlayerPrefs::SetInt(HatKey(id), 1);
}

void SkinChanger::UnlockMat(int id) {
  matUnlock_.push_back(id);
  PlayerPrefs::SetInt(BodyKey(id), 1);
}

int SkinChanger::DrawLocked(IdList& plain, IdList& gold) {
  // The list is drawn before the item: with 4 ordinary items and 1 gold one locked, the gold one
  // has chance 1/2 and each ordinary one 1/8.
  bool wantGold = engine::Random::value() >= 0.5f;
  // A draw that falls on an empty list takes the other one, so gold items are not stranded.
  IdList* list = (wantGold && !gold.empty()) || plain.empty() ? &gold : &plain;
  // The chosen list is empty only when both are.
  if (list->empty()) return -1;
  int pos = engine::Random::Range(0, static_cast<int>(list->size()));
  int id = (*list)[static_cast<size_t>(pos)];
  // UnlockHat and UnlockMat only append, so without this the id would stay locked as well and
  // could be drawn again.
  list->erase(list->begin() + pos);
  return id;
}

int SkinChanger::UnlockRandomHat() {
  int id = DrawLocked(hatLocked_, hatLockedGold_);
  if (id < 0) {
    engine::Log::Warn("UnlockRandomHat: no locked hat left");
    return -1;
  }
  // Unlocked before it is put on, so listeners told of the change already find the hat in the
  // unlocked list.
  UnlockHat(id);
  ChangeHatId(id);
  return id;
}

int SkinChanger::UnlockRandomMat() {
  int id = DrawLocked(matLocked_, matLockedGold_);
  if (id < 0) {
    engine::Log::Warn("UnlockRandomMat: no locked material left");
    return -1;
  }
  UnlockMat(id);
  ChangeMaterialId(id);
  return id;
}

ChestData SkinChanger::GetChestReward() {
  ChestData chest;
  if (!HasLockedHats() && !HasLockedMats()) return chest;
  // Chance decides only while both kinds have locked items; otherwise the kind that is left is
  // taken.
  if (HasLockedHats() && (!HasLockedMats() || engine::Random::value() > 0.5f)) {
    chest.HatId = UnlockRandomHat();
    // The lists can outlive Instance, so an id may be drawn with no hats to look it up in; HatObj
    // then keeps its initial value.
    if (chest.HatId >= 0 && Instance && Instance->hats)
      chest.HatObj = &Instance->hats->GetChild(chest.HatId).gameObject();
    return chest;
  }
  chest.MatId = UnlockRandomMat();
  if (chest.MatId >= 0 && chest.MatId < MaxBodyId())
    chest.Mat = Instance->Mats[static_cast<size_t>(chest.MatId)];
  return chest;
}

void SkinChanger::SubscribeOnChange(const engine::Object* owner, std::string operation,
                                    Listener fn) {
  OnChange().AddListener(owner, std::move(operation), std::move(fn));
}

void SkinChanger::UnsubscribeOnChange(const engine::Object* owner, std::string_view operation) {
  OnChange().RemoveListener(owner, operation);
}

void SkinChanger::ResetCatalogue() {
  // Saved unlocks are not touched, so the next Awake fills the lists from them again.
  for (IdList* l :
       {&hatUnlock_, &hatLocked_, &hatLockedGold_, &matUnlock_, &matLocked_, &matLockedGold_})
    l->clear();
  hatId_ = 0;
  bodyId_ = 0;
}

void SkinChanger::Reflect(engine::Reflection<SkinChanger>& r) {
  r.Field("hats", &SkinChanger::hats);
  r.Field("Mats", &SkinChanger::Mats);
  r.Field("body", &SkinChanger::body);
  r.Static("HatId", &SkinChanger::hatId_);
  r.Static("BodyId", &SkinChanger::bodyId_);
  r.Static("IdHatUnlock", &SkinChanger::hatUnlock_);
  r.Static("IdMaterialUnlock", &SkinChanger::matUnlock_);
  r.Method("ChangeHat", &SkinChanger::ChangeHat);
  r.Method("ChangeMaterial", &SkinChanger::ChangeMaterial);
}
