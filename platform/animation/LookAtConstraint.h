#pragma once
// LookAtConstraint: turns its object towards the weighted centre of its sources each late
// step (a turret towards its target, a face towards the camera).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector.h"

namespace engine {

template <class T>
class Reflection;

/// One thing to look at and how much it counts.
struct ConstraintSource {
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<ConstraintSource>& r);
  Ref<Transform> sourceTransform;
  float weight = 1.0f;
};

class LookAtConstraint : public Behaviour {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<LookAtConstraint>& r);
  std::vector<ConstraintSource> sources;
  /// False leaves the object's rotation alone.
  bool constraintActive = true;
  /// 0..1: how far the look is applied over the object's own rotation.
  float weight = 1.0f;
  /// Degrees about the look direction, after the look.
  float roll = 0.0f;
  /// Euler degrees applied after the look and the roll.
  Vector3 rotationOffset;

  /// Adds a source; returns its index.
  int AddSource(const ConstraintSource& source);
  void RemoveSource(int index);
  const ConstraintSource& GetSource(int index) const;
  void SetSource(int index, const ConstraintSource& source);
  void SetSources(std::vector<ConstraintSource> list) { sources = std::move(list); }
  int sourceCount() const { return static_cast<int>(sources.size()); }

  void LateUpdate() override;

 private:
  /// The weighted centre of the live sources; false when none counts.
  bool Target(Vector3& out) const;
};

}  // namespace engine
