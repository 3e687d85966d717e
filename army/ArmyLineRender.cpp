/*
 * Tracks how far the friendly army has advanced. Update publishes the exact line in maxDist and
 * lets lastLine trail it for the marker, while UpdateLine moves the rear limit when the
 * destroyAllCrips event fires.
 */
#include "army/ArmyLineRender.h"

#include <algorithm>

#include "combat/Target.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialization/Reflection.h"

namespace {
constexpr float kGlideRate = 2;  // fraction of the gap closed per second

// Callers pass their present value as the fallback, so a missing manager, base or minPoint leaves
// the line where it was.
float BaseMinPointZ(float fallback) {
  Level* base = GameManager::Instance ? GameManager::Instance->baseLevel() : nullptr;
  return base && base->minPoint ? base->minPoint->position().z : fallback;
}
}  // namespace

void ArmyLineRender::Start() {
  GameManager::destroyAllCrips().AddListener(this, "UpdateLine", [this] { UpdateLine(); });
  minLine = BaseMinPointZ(minLine);
  lastLine = minLine;
}

void ArmyLineRender::UpdateLine() { minLine = BaseMinPointZ(minLine); }

float ArmyLineRender::FrontLine(float rearmost) {
  // Starting at 0 means an empty army, or one wholly at negative z, gives 0 even if rearmost is
  // -5.
  float front = 0;
  for (const auto& t : Target::friendlyPoses())
    if (t && t->position().z > front) front = t->position().z;
  return std::max(front, rearmost);
}

void ArmyLineRender::Update() {
  float line = FrontLine(minLine);
  maxDist = line;
  // At 1/60 s a gap of 3 closes by 0.1. The clamp keeps frames longer than half a second from
  // overshooting the line.
  float t = std::clamp(kGlideRate * engine::Time::deltaTime(), 0.0f, 1.0f);
  lastLine += (line - lastLine) * t;
  if (mat) mat->SetFloat("_Progress", lastLine);
}

void ArmyLineRender::Reflect(engine::Reflection<ArmyLineRender>& r) {
  r.Field("mat", &ArmyLineRender::mat);
  r.Field("lastLine", &ArmyLineRender::lastLine);
  r.Field("minLine", &ArmyLineRender::minLine);
  r.Static("maxDist", &ArmyLineRender::maxDist);
  r.Method("UpdateLine", &ArmyLineRender::UpdateLine);
}
