#pragma once
// Event<Args...>: an ordered list of listeners with a fixed argument list.
// - Invoke calls listeners synchronously in subscription order, on a snapshot of the list:
//   listeners added or removed during the call take effect from the next Invoke.
// - A listener whose owner has been destroyed is skipped (and dropped at the next change).
// - A listener is removed by naming its owner and operation.
// - Persistent listeners (from scene data) call a method by name on a target component with
//   an optional fixed argument; they run before the listeners added by code.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace engine {

class Component;

/// A listener stored in scene data: `target`'s method `method`, called with `arg`.
struct PersistentCall {
  Ref<Component> target;
  std::string method;
  CallArg arg;
};

namespace detail {
/// Calls a persistent listener through the target's method table (logs a missing method).
void InvokePersistent(const PersistentCall& call);
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& o)
      : persistent(o.persistent), list_(o.list_ ? std::make_shared<List>(*o.list_) : nullptr) {}
  Event& operator=(const Event& o) {
    persistent = o.persistent;
    list_ = o.list_ ? std::make_shared<List>(*o.list_) : nullptr;
    return *this;
  }

  /// Adds a listener owned by `owner` (skipped once it is destroyed), named `operation`.
  void AddListener(const Object* owner, std::string operation, Fn fn) {
    List& list = Writable();
    // Dead listeners are dropped whenever the list doubles, keeping adds amortised O(1).
    if (list.size() >= 8 && (list.size() & (list.size() - 1)) == 0) DropDead(list);
    Listener l;
    l.owned = owner != nullptr;
    l.owner.Reset(const_cast<Object*>(owner));
    l.operation = std::move(operation);
    l.fn = std::move(fn);
    list.push_back(std::move(l));
  }
  /// Adds a listener that belongs to no object (lives as long as the Event).
  void AddListener(Fn fn) { AddListener(nullptr, std::string(), std::move(fn)); }

  /// Removes `owner`'s listeners named `operation`.
  void RemoveListener(const Object* owner, std::string_view operation) {
    if (!list_) return;
    List& list = Writable();
    std::erase_if(list, [&](const Listener& l) {
      return (l.owner.object() == owner && l.operation == operation) || (l.owned && !l.owner);
    });
  }
  void RemoveAllListeners() { list_.reset(); }

  void Invoke(Args... args) const {
    for (const auto& p : persistent) detail::InvokePersistent(p);
    if (!list_) return;
    std::shared_ptr<const List> snapshot = list_;  // shared while calling: changes copy
    for (const auto& l : *snapshot)
      if (!l.owned || l.owner) l.fn(args...);
  }

  /// Listeners added by code, live or not yet dropped.
  size_t listenerCount() const { return list_ ? list_->size() : 0; }

  std::vector<PersistentCall> persistent;

 private:
  struct Listener {
    bool owned = false;
    RefBase owner;
    std::string operation;
    Fn fn;
  };
  using List = std::vector<Listener>;
  /// The list to change: copied first when an Invoke is iterating it.
  List& Writable() {
    if (!list_)
      list_ = std::make_shared<List>();
    else if (list_.use_count() > 1)
      list_ = std::make_shared<List>(*list_);
    return *list_;
  }
  static void DropDead(List& list) {
    std::erase_if(list, [](const Listener& l) { return l.owned && !l.owner; });
  }
  std::shared_ptr<List> list_;
};

}  // namespace engine
