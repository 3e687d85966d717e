/*
 * Converts between a transform's stored local values and world space by walking up parent_, and
 * keeps the ordered sibling lists in step when transforms move. World reads compose each
 * ancestor's values up to the root. World writes undo the parent's part and store only local
 * values, so a change to a parent shows in its descendants at their next read. SiblingList finds
 * the list that holds this transform, and the re-parenting and reordering code edits the hierarchy
 * through it.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/core/World.h"

namespace engine {

// Copies the local values only: parent_ stays null and children_ empty, so this constructor links
// the copy into no sibling list.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // Solves parent * local = q for local, hence the inverse on the left. Normalizing keeps rounding
  // from building up over repeated turns.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetForward(Vector3 f) {
  if (f.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(f));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse. Unrotated at x =
  // 5 with scale 2, local x 1 becomes 7, and back (7 - 5) / 2 = 1.
  Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  // A zero scale flattens its axis, so the local coordinate is lost; 0 stands in for it instead of
  // an infinity or NaN.
  auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // The limit is on the squared length, so targets nearer than about 1e-6 units leave the rotation
  // alone.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes and needs no parent; the world
  // case multiplies on the left of the world rotation.
  if (relativeTo == Space::Self)
    localRotation_ = (localRotation_ * q).normalized();
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    localRotation_ = (localRotation_ * q).normalized();
  else
    SetRotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

std::vector<Transform*>& Transform::SiblingList() {
  return parent_ ? parent_->children_ : world().rootList(gameObject().isTemplate());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!(parent && parent->IsChildOf(*this)) && "a transform cannot be parented below itself");
  // The world pose is derived from parent_, so it must be read before parent_ changes.
  Vector3 p = position();
  Quaternion r = rotation();
  Vector3 s = lossyScale();
  // SiblingList also depends on parent_: this call gives the old list, the one after the
  // assignment the new.
  auto& from = SiblingList();
  from.erase(std::remove(from.begin(), from.end(), this), from.end());
  parent_ = parent;
  SiblingList().push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 is stored as 3; on an axis where the parent's is 0,
    // the world value itself is stored.
    auto safeDiv = [](float v, float d) { return d == 0 ? v : v / d; };
    localScale_ = {safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)};
  }
  world().OnParentChanged(gameObject());
}

Transform& Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount() && "child index out of range");
  return *children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Clamped after the removal, so the index counts the other siblings: in a list of four, 9
  // becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  world().NoteHierarchyChange();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

Transform* Transform::Find(std::string_view name) const {
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A failed path does not end the search: a later sibling of the same name is tried too.
    if (Transform* t = c->Find(name.substr(slash + 1))) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
