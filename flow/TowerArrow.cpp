/*
 * Recomputes the arrow from scratch in each late step. Place projects the tower onto the canvas
 * and follows the line from the middle of the free area to that point until it meets the area's
 * edge. LateUpdate then shows, moves and turns the arrow, or hides it when Place returns false.
 */
#include "flow/TowerArrow.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/Tower.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Canvas.h"

bool TowerArrow::Place(engine::Vector2& at, float& degrees) const {
  const GameManager* game = GameManager::Instance ? &*GameManager::Instance : nullptr;
  const Level* zone = game ? game->currentLevel() : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  if (!zone || !zone->enemyTower || !camera) return false;
  const Tower& tower = *zone->enemyTower;
  if (!tower.gameObject().activeInHierarchy() || tower.Health <= 0) return false;
  engine::Vector3 p = camera->WorldToScreenPoint(tower.transform().position());
  engine::Vector2 size = engine::Canvas::ReferenceSize();
  engine::Vector2 screen = engine::Canvas::ScreenToCanvas({p.x, p.y});
  // Behind the camera the projection mirrors: point the other way.
  if (p.z < 0) screen = size - screen;
  engine::Vector2 lo{margin, margin}, hi{size.x - margin, size.y - top};
  // Tested against the whole canvas, not the free area, so a tower visible under the top counters
  // also hides the arrow. A mirrored point never counts as on screen.
  if (p.z > 0 && screen.x >= 0 && screen.x <= size.x && screen.y >= 0 && screen.y <= size.y)
    return false;  // on screen
  // From the middle of the free area towards the tower, stopped at the area's edge.
  engine::Vector2 mid = (lo + hi) * 0.5f, d = screen - mid;
  // A point at the very middle gives no direction to follow.
  if (d.magnitude() < 1e-3f) return false;
  // sx and sy stretch d to the side and to the top or bottom edge; the smaller one is met first.
  // With half extents 450 and 705 and d = (900, 0), sx is 0.5 and sy is 1e9, so the arrow stops
  // 450 right of the middle.
  float sx = d.x != 0 ? (hi.x - mid.x) / std::abs(d.x) : 1e9f;
  float sy = d.y != 0 ? (hi.y - mid.y) / std::abs(d.y) : 1e9f;
  at = mid + d * std::min(sx, sy);
  // 0 points right and 90 up, so the unturned arrow picture has to point right.
  degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
  return true;
}

void TowerArrow::LateUpdate() {
  if (!arrow) return;
  engine::Vector2 at;
  float degrees = 0;
  bool shown = Place(at, degrees);
  if (arrow->activeSelf() != shown) arrow->SetActive(shown);
  if (!shown) return;
  arrow->transform().SetLocalPosition({at.x, at.y, 0});
  arrow->transform().SetLocalEulerAngles({0, 0, degrees});
}

void TowerArrow::Reflect(engine::Reflection<TowerArrow>& r) {
  r.Field("arrow", &TowerArrow::arrow);
  r.Field("margin", &TowerArrow::margin);
  r.Field("top", &TowerArrow::top);
}
