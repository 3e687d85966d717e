/*
 * Aims an object at the weighted mean position of its sources. LateUpdate asks Target for that
 * point, builds the full look rotation and then moves the current rotation towards it by the
 * constraint's weight.
 */
#include "platform/animation/LookAtConstraint.h"

#include <cassert>

#include "platform/core/Transform.h"

namespace engine {

int LookAtConstraint::AddSource(const ConstraintSource& source) {
  sources.push_back(source);
  return sourceCount() - 1;
}

void LookAtConstraint::RemoveSource(int index) {
  assert(index >= 0 && index < sourceCount() && "LookAtConstraint::RemoveSource index");
  // Sources after this one move down by one, so indices kept from AddSource may need adjusting.
  sources.erase(sources.begin() + index);
}

const ConstraintSource& LookAtConstraint::GetSource(int index) const {
  assert(index >= 0 && index < sourceCount() && "LookAtConstraint::GetSource index");
  return sources[static_cast<size_t>(index)];
}

void LookAtConstraint::SetSource(int index, const ConstraintSource& source) {
  assert(index >= 0 && index < sourceCount() && "LookAtConstraint::SetSource index");
  sources[static_cast<size_t>(index)] = source;
}

bool LookAtConstraint::Target(Vector3& out) const {
  Vector3 sum;
  float total = 0;
  for (const auto& s : sources) {
    if (!s.sourceTransform || s.weight <= 0) continue;
    sum += s.sourceTransform->position() * s.weight;
    total += s.weight;
  }
  if (total <= 0) return false;
  // Sources at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3. The check above keeps
  // the divisor above zero.
  out = sum / total;
  return true;
}

void LookAtConstraint::LateUpdate() {
  Vector3 target;
  if (!constraintActive || weight <= 0 || !Target(target)) return;
  Vector3 dir = target - transform().position();
  // Closer than about 0.00001 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-10f) return;
  Quaternion look = Quaternion::LookRotation(dir, Vector3::up()) *
                    Quaternion::AngleAxis(roll, Vector3::forward()) *
                    Quaternion::Euler(rotationOffset);
  // The blend starts from the current rotation. If nothing else resets it, a weight of 0.5 halves
  // the remaining angle each step: 90, 45, 22.5 degrees.
  transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, weight));
}

}  // namespace engine
