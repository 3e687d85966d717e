#include "app/PilotView.h"

#include <algorithm>
#include <string_view>

#include "army/RewardUnitUI.h"
#include "combat/Checker.h"
#include "economy/BonusUI.h"
#include "economy/GemsUI.h"
#include "economy/GoldIngot.h"
#include "economy/LevelsCost.h"
#include "economy/MoneyUI.h"
#include "flow/FlagTrigger.h"
#include "flow/GameManager.h"
#include "flow/GoldUpgradeUI.h"
#include "flow/Level.h"
#include "flow/MenuUI.h"
#include "flow/PlayerController.h"
#include "flow/PlayerShooting.h"
#include "flow/PlayerUpgradeUI.h"
#include "flow/Tower.h"
#include "flow/WinPopup.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "services/RateUsUI.h"
#include "upgrades/GoldUpgradeZone.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/PlayerUpgradeZone.h"
#include "upgrades/SpawnerUpgradeUI.h"
#include "upgrades/UpgradeZone.h"

namespace marchline {

using engine::Button;
using engine::GameObject;
using engine::Vector3;

namespace {

bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }

/// A pressable button below `root` whose scene listener calls `method` on a T.
template <class T>
Button* ButtonCalling(const GameObject* root, std::string_view method) {
  if (!Shown(root)) return nullptr;
  for (Button* b : root->GetComponentsInChildren<Button>()) {
    if (!b->interactable || !b->isActiveAndEnabled()) continue;
    for (const auto& call : b->onClick.persistent)
      if (call.method == method && dynamic_cast<T*>(call.target.get())) return b;
  }
  return nullptr;
}

Button* Pressable(Button* b) {
  return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

int Money() { return MoneyUI::Instance ? MoneyUI::Instance->Money : 0; }
int Gems() { return GemsUI::Instance ? GemsUI::Instance->Gems : 0; }

bool GoldAffordable() {
  GoldUpgradeUI* ui = GoldUpgradeUI::Instance.get();
  return ui && !ui->AtMaximum() && Money() >= ui->Price();
}

bool GroupAffordable(const IUpgradable* group) {
  if (!group || group->AtMaximum()) return false;
  auto price = SpawnerUpgradeUI::PriceOf(group->TypeArmy(), group->GroupLevel());
  return price && Money() >= *price;
}

/// The hero track to buy now: "UpgradeDamage" or "UpgradeHp", or nothing. Damage first up
/// to kGunLevel (a better gun outranges the early towers), then the cheaper one, damage on a
/// tie.
const char* HeroTrack() {
  constexpr int kGunLevel = 2;
  PlayerUpgradeUI* ui = PlayerUpgradeUI::Instance.get();
  if (!ui || ui->costs.empty()) return nullptr;
  int dmgPrice = ui->Row(ui->currentLevelDamage).costDamage;
  int hpPrice = ui->Row(ui->currentLevelHp).costHp;
  bool dmg = !ui->AtMax(ui->currentLevelDamage) && Gems() >= dmgPrice;
  bool hp = !ui->AtMax(ui->currentLevelHp) && Gems() >= hpPrice;
  if (!ui->AtMax(ui->currentLevelDamage) && ui->currentLevelDamage < kGunLevel)
    return dmg ? "UpgradeDamage" : nullptr;
  if (dmg && hp) return hpPrice < dmgPrice ? "UpgradeHp" : "UpgradeDamage";
  return dmg ? "UpgradeDamage" : hp ? "UpgradeHp" : nullptr;
}

/// The bonus to take, best first: the hero's army hits harder before it lives longer.
Button* BonusChoice() {
  BonusUI* ui = BonusUI::Instance.get();
  if (!ui || !Shown(ui->window.get())) return nullptr;
  for (TypeBonus t : {TypeBonus::DamageUp, TypeBonus::FireRateUp, TypeBonus::DoubleBullet,
                      TypeBonus::HealthUp, TypeBonus::SpeedUp}) {
    auto it = ui->allButtons().find(t);
    if (it != ui->allButtons().end())
      if (Button* b = Pressable(it->second.get())) return b;
  }
  return nullptr;
}

/// The base zone's pads of each kind, each list in the order of a search of the zone's
/// active objects for that kind.
struct Pads {
  std::vector<UpgradeZone*> group;
  std::vector<GoldUpgradeZone*> gold;
  std::vector<PlayerUpgradeZone*> hero;
};

// One walk for the three kinds: the zone holds most of the scene and is read every frame.
void CollectPads(const GameObject& go, Pads& out) {
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components()) {
    if (auto* p = engine::detail::CastComponent<UpgradeZone>(c.get())) out.group.push_back(p);
    if (auto* p = engine::detail::CastComponent<GoldUpgradeZone>(c.get())) out.gold.push_back(p);
    if (auto* p = engine::detail::CastComponent<PlayerUpgradeZone>(c.get())) out.hero.push_back(p);
  }
  const engine::Transform& t = go.transform();
  for (int i = 0, n = t.childCount(); i < n; ++i) CollectPads(t.GetChild(i).gameObject(), out);
}

/// Whether `money` reaches some price of the group table: short of the cheapest, no group's
/// next level is affordable.
bool SomeGroupPriceWithin(int money) {
  SpawnerUpgradeUI* ui = SpawnerUpgradeUI::Instance.get();
  if (!ui) return false;
  for (const LevelsCost& row : ui->costs)
    for (int price : row.costs)
      if (money >= price) return true;
  return false;
}

std::vector<PilotPad> AffordablePads(const Level& base) {
  std::vector<PilotPad> out;
  const bool gold = GoldAffordable(), hero = HeroTrack() != nullptr;
  // Most of the time nothing at all is affordable, and the zone need not be searched.
  if (!gold && !hero && !SomeGroupPriceWithin(Money())) return out;
  static Pads pads;  // reused: only the lists' storage outlives the call
  pads.group.clear();
  pads.gold.clear();
  pads.hero.clear();
  CollectPads(base.gameObject(), pads);
  for (UpgradeZone* pad : pads.group) {
    IUpgradable* group = pad->upgrade();
    if (GroupAffordable(group))
      out.push_back({PilotPad::Kind::Group, pad->transform().position(), group});
  }
  if (gold)
    for (GoldUpgradeZone* pad : pads.gold)
      out.push_back({PilotPad::Kind::Gold, pad->transform().position(), nullptr});
  if (hero)
    for (PlayerUpgradeZone* pad : pads.hero)
      out.push_back({PilotPad::Kind::Hero, pad->transform().position(), nullptr});
  return out;
}

/// The buy button of whichever pad window is open, when its purchase is affordable.
void ReadPadWindows(PilotView& v) {
  if (SpawnerUpgradeUI* ui = SpawnerUpgradeUI::Instance.get(); ui && Shown(ui->window.get())) {
    v.padWindowOpen = true;
    v.shownGroup = ui->spawner();
    if (GroupAffordable(ui->spawner()))
      v.buy = ButtonCalling<SpawnerUpgradeUI>(ui->window.get(), "Upgrade");
  }
  if (GoldUpgradeUI* ui = GoldUpgradeUI::Instance.get(); ui && Shown(ui->window.get())) {
    v.padWindowOpen = true;
    if (!v.buy && GoldAffordable())
      v.buy = ButtonCalling<GoldUpgradeUI>(ui->window.get(), "Upgrade");
  }
  if (PlayerUpgradeUI* ui = PlayerUpgradeUI::Instance.get(); ui && Shown(ui->window.get())) {
    v.padWindowOpen = true;
    if (const char* track = HeroTrack(); track && !v.buy)
      v.buy = ButtonCalling<PlayerUpgradeUI>(ui->window.get(), track);
  }
}

void ReadWindows(PilotView& v) {
  v.bonusChoice = BonusChoice();
  if (MenuUI* menu = MenuUI::Instance.get(); menu && Shown(menu->failWindow.get())) {
    v.failOpen = true;
    v.restart = ButtonCalling<MenuUI>(menu->failWindow.get(), "RestartUI");
  }
  if (WinPopup* popup = WinPopup::_instance.get(); popup && Shown(&popup->gameObject())) {
    v.winPopupOpen = true;
    v.winContinue = Pressable(popup->_closeButton.get());
  }
  if (RateUsUI* rate = RateUsUI::Instance.get(); rate && Shown(rate->window.get()))
    v.rateUsClose = ButtonCalling<RateUsUI>(rate->window.get(), "Close");
  if (RewardUnitUI* offer = RewardUnitUI::Instance.get(); offer && Shown(offer->window.get()))
    v.offerClose = ButtonCalling<RewardUnitUI>(offer->window.get(), "Hide");
  ReadPadWindows(v);
}

/// The z span of a bridge: its box collider's, else its position alone.
PilotView::Bridge BridgeOf(const GameObject& bridge) {
  Vector3 p = bridge.transform().position();
  PilotView::Bridge b{p.x, p.z, p.z};
  if (auto* box = bridge.GetComponent<engine::BoxCollider>()) {
    float half = box->size.z * bridge.transform().lossyScale().z / 2;
    float centre = p.z + box->center.z * bridge.transform().lossyScale().z;
    b.zFrom = centre - half;
    b.zTo = centre + half;
  }
  return b;
}

bool Hostile(const Target& t) { return t.isEnemy && !t.isDie && t.isActiveAndEnabled(); }

/// The largest horizontal radius of a sphere or capsule on `go` (its body or its sensor).
float Radius(const GameObject& go) {
  float scale = std::max(go.transform().lossyScale().x, go.transform().lossyScale().z);
  float r = 0;
  if (auto* sphere = go.GetComponent<engine::SphereCollider>()) r = std::max(r, sphere->radius);
  if (auto* capsule = go.GetComponent<engine::CapsuleCollider>()) r = std::max(r, capsule->radius);
  return r * scale;
}

void ReadTower(const Tower& tower, PilotView& v) {
  v.tower = tower.transform().position();
  v.towerBody = Radius(tower.gameObject());
  for (Checker* sensor : tower.gameObject().GetComponentsInChildren<Checker>())
    if (sensor->main.get() == &tower)
      v.towerSense = std::max(v.towerSense, Radius(sensor->gameObject()));
}

/// The hostile zone is shown and still hostile.
bool Contested(const Level* hostile) {
  return hostile && Shown(&hostile->gameObject()) && !hostile->isFriendly;
}

void ReadZones(const GameManager& gm, PilotView& v) {
  v.levelsFinished = gm.levelsFinished;
  Level* base = gm.baseLevel();
  Level* hostile = gm.currentLevel();
  if (base && base->playerSpawnPoint) v.baseSpawn = base->playerSpawnPoint->position();
  for (const auto& level : gm.levels)
    if (level && Shown(&level->gameObject()) && Shown(level->frontBridge.get()))
      v.bridges.push_back(BridgeOf(*level->frontBridge));
  if (!Contested(hostile)) return;
  Tower* tower = hostile->enemyTower.get();
  if (tower && !tower->isDie && Shown(&tower->gameObject())) ReadTower(*tower, v);
  if (!hostile->levelCompleted) return;
  v.zoneWon = true;
  for (FlagTrigger* flag : hostile->gameObject().GetComponentsInChildren<FlagTrigger>()) {
    if (flag->used)
      v.flagTaken = true;
    else if (!v.flag)
      v.flag = flag->transform().position();
  }
}

}  // namespace

PilotView ReadPilotView(engine::World& world) {
  PilotView v;
  v.money = Money();
  v.gems = Gems();
  if (auto* ads = world.FindSystem<engine::sdk::Ads>()) v.advertShowing = ads->showing();
  ReadWindows(v);
  PlayerController* hero = PlayerController::Instance.get();
  GameManager* gm = GameManager::Instance.get();
  if (!hero || !gm) return v;
  v.chainWrapped = gm->CheckLoop() && GameManager::GameState == ::GameState::Pause;
  v.hero = hero->transform().position();
  v.health = hero->Health;
  v.maxHealth = hero->maxHp > 0 ? hero->maxHp : 1;
  v.engaged = hero->haveTarget;
  if (PlayerShooting* gun = PlayerShooting::Instance.get()) v.reach = gun->curGun.range;
  v.playing = GameManager::GameState == ::GameState::Game && Shown(&hero->gameObject());
  ReadZones(*gm, v);
  v.world_ = &world;
  if (Level* base = gm->baseLevel(); base && base->isFriendly) v.shop_ = base;
  if (Level* hostile = gm->currentLevel(); Contested(hostile)) {
    v.hostile_ = hostile;
    v.tower_ = hostile->enemyTower.get();
  }
  return v;
}

const std::vector<PilotPad>& PilotView::pads() const {
  if (!pads_) pads_ = shop_ ? AffordablePads(*shop_) : std::vector<PilotPad>();
  return *pads_;
}

const std::vector<Vector3>& PilotView::hostiles() const {
  if (hostiles_) return *hostiles_;
  hostiles_.emplace();
  if (hostile_)
    for (const Target* t : hostile_->gameObject().GetComponentsInChildren<Target>())
      if (t != tower_ && Hostile(*t)) hostiles_->push_back(t->transform().position());
  ReadRoots();
  hostiles_->insert(hostiles_->end(), fieldHostiles_.begin(), fieldHostiles_.end());
  return *hostiles_;
}

const std::vector<Vector3>& PilotView::ingots() const {
  ReadRoots();
  return ingots_;
}

/// Dropped ingots and spawned units are made at the top of the scene, so its roots are all
/// there is to look at for them.
void PilotView::ReadRoots() const {
  if (rootsRead_ || !world_) return;
  rootsRead_ = true;
  for (const engine::Transform* root : world_->roots()) {
    const GameObject& go = root->gameObject();
    if (!go.activeInHierarchy()) continue;
    // One pass over the components for both questions: an ingot, else its first Target.
    const Target* target = nullptr;
    bool ingot = false;
    for (const auto& c : go.components()) {
      if ((ingot = engine::detail::CastComponent<GoldDigger::GoldIngot>(c.get()) != nullptr)) break;
      if (!target) target = engine::detail::CastComponent<Target>(c.get());
    }
    if (ingot)
      ingots_.push_back(root->position());
    else if (target && Hostile(*target))
      fieldHostiles_.push_back(root->position());
  }
}

}  // namespace marchline
