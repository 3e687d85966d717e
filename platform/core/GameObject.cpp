/*
 * Ties a scene node to its world: changes of tag, active state and component list are made on the
 * object first, then reported to the World or its FrameLoop. Activation flows down the hierarchy
 * through FrameLoop, while the parent and child lookups go through the Transform. The static
 * searches ask the current World.
 */
#include "platform/core/GameObject.h"

#include <cassert>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : Object(std::move(name)), world_(&world), isTemplate_(isTemplate) {}

GameObject::~GameObject() {
  // Newest components first, the Transform last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  // The old tag is kept because the world is told after the change: it can read the new tag from
  // the object but needs the old one passed in.
  std::string from = std::exchange(tag_, std::move(tag));
  world_->OnTagChanged(*this, from);
  world_->NoteHierarchyChange();
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "layers are 0..31");
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template only records the flag, so a change of it sends no callbacks.
  if (isTemplate_) return;
  Transform* p = transform_->parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  world_->frameLoop().PropagateActive(*this, !p || p->gameObject().activeInHierarchy());
}

Component& GameObject::AddComponent(const ComponentType& type) {
  assert(type.create && "component type cannot be made by name");
  auto c = type.create();
  Component& ref = *c;
  Attach(std::move(c), type);
  return ref;
}

void GameObject::SetActiveInHierarchy(bool on) {
  activeInHierarchy_ = on && !isTemplate_;
  for (auto& c : components_) c->RefreshRunnable();
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  c->gameObject_ = this;
  c->type_ = &type;
  c->RefreshRunnable();
  Component& ref = *c;
  components_.push_back(std::move(c));
  componentCallbacks_ |= type.callbacks;
  world_->NoteHierarchyChange();
  // Told last, when the back pointer, type, component list and callback mask are all set, so
  // whatever runs from here finds the component already attached.
  world_->OnComponentAttached(ref);
}

const GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}
int GameObject::childCount() const { return transform_->childCount(); }
GameObject& GameObject::childObject(int index) const {
  return transform_->GetChild(index).gameObject();
}

GameObject* GameObject::Find(std::string_view name) { return World::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) {
  return World::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}

}  // namespace engine
