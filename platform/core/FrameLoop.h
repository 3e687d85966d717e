#pragma once
// FrameLoop: which component gets which lifecycle callback, and when.
// Keeps the Start queue and the per-callback lists sorted by (execution order, creation order).
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Component;
class GameObject;

class FrameLoop {
 public:
  /// Awake (once) and OnEnable for a component whose object is active in the hierarchy.
  void Activate(Component& c);
  /// OnDisable for a component that had OnEnable.
  void Deactivate(Component& c);
  /// Sends Activate/Deactivate through `go` and its children after activeInHierarchy changed.
  void PropagateActive(GameObject& go, bool parentActive);

  /// Frame step 3: Start for components enabled since the last frame, in creation order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Removes components about to be deleted from every list (they are unlisted).
  void Forget(const std::vector<Component*>& dying);

  size_t updateCount() const { return update_.size(); }

 private:
  void List(Component& c);
  static void Insert(std::vector<Component*>& list, Component* c);
  /// call(c) for each runnable component of `list`, in order.
  template <class Call>
  static void RunList(const std::vector<Component*>& list, Call call);

  std::vector<RefBase> startQueue_;
  std::vector<Component*> fixed_, update_, late_;
};

}  // namespace engine
