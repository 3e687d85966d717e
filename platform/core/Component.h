#pragma once
// Component: a piece of behaviour on a GameObject, driven by the frame loop's callbacks.
#include <string>
#include <string_view>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  /// Copies settings only; the copy is attached by the engine.
  Component(const Component& other);
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType& type() const { return *type_; }
  /// Its class's ComponentType::index, or -1 before it is attached.
  int typeIndex() const { return type_ ? type_->index : -1; }
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  /// Components can be switched off; Transform cannot (always enabled).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return runnable_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // ---- Callbacks (override the ones the class needs) ----
  /// At creation (or first activation of an object created inactive), before OnEnable.
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Once, at the frame step after the component was created or first enabled.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Trigger and collision contacts, delivered after a physics step to both objects.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  /// The primary pointer went down on a collider of this object.
  virtual void OnPointerDown() {}

  // ---- Routines and timed calls (owned by this component) ----
  /// Runs `r` at once up to its first wait; it then resumes at the routine step of each frame
  /// and ends silently when this component is destroyed.
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(const RoutineHandle& h);
  void StopAllCoroutines();
  /// Calls method `name` (from this class's method table) after `seconds` of scaled time.
  void Invoke(std::string_view name, float seconds);
  /// Calls `name` after `seconds`, then every `repeatRate` seconds.
  void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  /// Calls a method of this class's method table now; false if there is no such method.
  bool CallMethod(std::string_view name, const CallArg& arg = {});

 private:
  friend class GameObject;
  friend class World;
  friend class FrameLoop;
  /// Re-reads the enabled switch and the object's hierarchy state into runnable_.
  void RefreshRunnable();

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  // Lifecycle bookkeeping, owned by the frame loop.
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool listed_ = false;
  bool onEnableSent_ = false;
};

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace engine
