#pragma once
// ArmyLineRender: the front line of the friendly army. Each frame it takes the foremost z of
// the friendly combatants (never behind the base zone's minPoint), publishes it in maxDist for
// the cannons and glides the marker's "_Progress" after it.
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace engine {
template <class T>
class Reflection;
}

class ArmyLineRender : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<ArmyLineRender>& r);
  /// After ordinary components (0), before the cannons (110).
  static constexpr int executionOrder = 100;

  /// This frame's unsmoothed front line (world z); read by the cannons. 0 until computed.
  static inline float maxDist = 0;

  engine::MaterialPtr mat;  // the marker; its "_Progress" receives lastLine
  float lastLine = 0;       // displayed (smoothed) line, world z
  float minLine = 0;        // rearmost line: z of the base zone's minPoint

  void Start() override;
  void Update() override;
  /// Listener of destroyAllCrips: the rearmost line follows the new base zone.
  void UpdateLine();

  /// The foremost z among the friendly positions, at least 0 and at least `rearmost`.
  static float FrontLine(float rearmost);
};
