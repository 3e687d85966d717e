#pragma once
// GameObject: a node of the scene with a Transform and a list of components.
// Created, copied and destroyed through its World.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/TypeOf.h"

namespace engine {

class Component;
class Transform;
class World;

class GameObject : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  /// Physics layer 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent is active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off; OnEnable/OnDisable run through the hierarchy below it.
  void SetActive(bool active);
  /// A template (object held for copying) is never part of the running scene.
  bool isTemplate() const { return isTemplate_; }
  /// Destroy has been called; the object goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  /// Adds a component; it is awoken at once when the object is active.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c), TypeOf<T>());
    return ref;
  }
  /// Adds a component made from a registered type (scene loading).
  Component& AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* p = detail::CastComponent<T>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* p = detail::CastComponent<T>(c.get())) out.push_back(p);
    return out;
  }
  /// The nearest T on this object or above it.
  template <class T>
  T* GetComponentInParent() const;
  /// The first T on this object or below it (depth first); inactive objects only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The CallbackFlags of every class attached to this object so far (a removed component's
  /// stay): a flag that is clear here is set on none of its components.
  unsigned componentCallbacks() const { return componentCallbacks_; }

  /// First active object with this name (or a "A/B" path), in scene order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class FrameLoop;
  GameObject(World& world, std::string name, bool isTemplate);
  void Attach(std::unique_ptr<Component> c, const ComponentType& type);
  /// Sets activeInHierarchy and the components' cached run state with it.
  void SetActiveInHierarchy(bool on);
  // Hierarchy access for the templates above, defined where Transform is complete.
  const GameObject* parentObject() const;
  int childCount() const;
  GameObject& childObject(int index) const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  unsigned componentCallbacks_ = 0;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;      // retired, deleted at the end of this frame's destruction step
  bool tagListed_ = false;  // in its world's list of its tag
  size_t storageIndex_ = 0;
  size_t tagSlot_ = 0;  // where in that list
};

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->parentObject())
    if (T* p = go->GetComponent<T>()) return p;
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* p = detail::CastComponent<T>(c.get())) {
      out.push_back(p);
      if (firstOnly) return;
    }
  }
  for (int i = 0, n = childCount(); i < n; ++i) {
    childObject(i).CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

}  // namespace engine

// Game code that holds a GameObject nearly always touches its Transform.
#include "platform/core/Transform.h"
