/*
 * Assembles a scene as a JSON tree and returns it as text. Obj and Comp make the basic object and
 * component records, TowerObject and Zone combine them, and ChainScene adds assets, managers and
 * the list of zones. The parts are tied together by path strings: "./Gun" names a child of the
 * object holding the component, "/Nav" an object at the root. Renaming an object therefore means
 * changing the paths that point to it.
 */
#include "support/ChainScene.h"

#include <nlohmann/json.hpp>

namespace flowtest {
namespace {
using nlohmann::json;

// Lists as vectors: a braced list of one json value would copy that value under Clang rather
// than make a list of it.
json Obj(const std::string& name, json::array_t components = {}, json::array_t children = {}) {
  // A braced list whose items are all pairs starting with a string becomes a JSON object, so this
  // gives named members and not an array of pairs.
  return {{"name", name}, {"components", components}, {"children", children}};
}

json Comp(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", fields}};
}

// The Gun child serves two fields of the tower, lookPers and renderers, so both depend on its
// name.
json TowerObject(const std::string& name, bool enemy) {
  json tower = Comp("Tower", {{"isEnemy", enemy},
                              {"maxHp", 5},
                              {"lookPers", "./Gun"},
                              {"poof", "prefab:Poof"},
                              {"renderers", {"./Gun"}}});
  return Obj(name, {tower}, {Obj("Gun", {Comp("MeshRenderer", {{"mesh", "box"}})})});
}

// The level's fields refer to children built in this same function. Spawn is used twice, as the
// player's spawn point and as minPoint.
json Zone(int i, const ChainOptions& o) {
  json level = Comp("Level", {{"frontBridge", "./FrontBridge"},
                              {"backBridge", "./BackBridge"},
                              {"playerSpawnPoint", "./Spawn"},
                              {"minPoint", "./Spawn"},
                              {"friendlyTower", "./FriendlyTower"},
                              {"renderers", {"./Ground"}}});
  json::array_t children = {Obj("Ground", {Comp("MeshRenderer", {{"mesh", "plane"}})}),
                            Obj("FrontBridge"), Obj("BackBridge"), Obj("Spawn"),
                            TowerObject("FriendlyTower", false)};
  // The reference and the child are added together, so a zone without an enemy tower has no path
  // to a missing object.
  if (o.withEnemyTowers) {
    level["fields"]["enemyTower"] = "./EnemyTower";
    children.push_back(TowerObject("EnemyTower", true));
  }
  json zone = Obj("Level" + std::to_string(i), {level}, children);
  // Zones start inactive and stand 30 units apart along z: zone 0 is at 0, zone 2 at 60.
  zone["active"] = false;
  zone["position"] = {0, 0, 30 * i};
  return zone;
}
}  // namespace

std::string ChainScene(const ChainOptions& o) {
  json levels = json::array();
  json::array_t zones;
  for (int i = 0; i < o.zones; ++i) {
    // The path must match the name Zone gives the object under Zones: for i = 0, "/Zones/Level0"
    // and "Level0". Both lists grow in the same pass, so they keep the same order. With zones = 0,
    // both stay empty.
    levels.push_back("/Zones/Level" + std::to_string(i) + "");
    zones.push_back(Zone(i, o));
  }
  json manager = Comp("GameManager", {{"surface", "/Nav"},
                                      {"friendlyMat", "material:Friendly"},
                                      {"enemyMat", "material:Enemy"},
                                      {"levels", levels},
                                      {"maxTime", o.maxTime},
                                      {"coolDown", o.coolDown},
                                      {"selectLevel", o.selectLevel},
                                      {"levelCounter", "/UI/LevelCounter"},
                                      {"winConfetti", "/Confetti"}});
  // Confetti is built apart from the list below because Obj has no parameter for the active flag.
  json confetti = Obj("Confetti");
  confetti["active"] = false;
  json scene = {
      {"format", "marchline-scene/1"},
      {"name", "chain"},
      {"assets",
       {{"materials",
         {{"Friendly", {{"shader", "Standard"}, {"color", {0.2, 0.5, 1, 1}}}},
          {"Enemy", {{"shader", "Standard"}, {"color", {1, 0.2, 0.2, 1}}}}}}}},
      {"prefabs",
       {{"Poof",
         Obj("Poof", {Comp("ParticleSystem",
                           {{"destroyOnStop", true}, {"duration", 1}, {"looping", false}})})}}},
      {"objects",
       {Obj("Managers", {manager, Comp("MoneyUI"), Comp("GemsUI"), Comp("GoldUpgradeUI"),
                         Comp("AM_Analytics"), Comp("SoundManager")}),
        Obj("Nav", {Comp("NavMeshSurface")}),
        Obj("Hero", {Comp("PlayerController", {{"maxHp", 20}})}),
        Obj("UI", {Comp("MenuUI")}, {Obj("LevelCounter", {Comp("Text")})}),
        Obj("Camera", {Comp("CameraController")}), confetti, Obj("Zones", {}, zones)}}};
  // Tags are set by position: Managers is 0, Nav 1, Hero 2, UI 3 and Camera 4. An object inserted
  // ahead of these would shift the tags onto the wrong objects.
  scene["objects"][2]["tag"] = "Player";
  scene["objects"][4]["tag"] = "MainCamera";  // the win zoom needs the main camera
  return scene.dump(2);
}

}  // namespace flowtest
