#pragma once
// MoneyWatch: follows the money wallet for one component. Listens to MoneyUI's class-wide
// MoneyChanged Event where the wallet has one; otherwise Poll (called from the owner's
// Update) reports each change of MoneyUI::Instance->Money. Stop ends both.
#include <functional>
#include <string>
#include <utility>

#include "economy/MoneyUI.h"
#include "platform/core/Object.h"

class MoneyWatch {
 public:
  using Fn = std::function<void(int)>;

  /// Calls `fn` with the money on every change from now on; `owner` owns the listener and
  /// `operation` names it for removal. Calling Follow again replaces the earlier listener.
  void Follow(const engine::Object* owner, std::string operation, Fn fn) {
    Stop();
    owner_ = owner;
    operation_ = std::move(operation);
    fn_ = std::move(fn);
    subscribed_ = Subscribe<MoneyUI>();
    last_ = CurrentMoney();
    active_ = true;
  }

  /// Removes the listener; money changes are no longer reported.
  void Stop() {
    if (subscribed_) Unsubscribe<MoneyUI>();
    subscribed_ = false;
    active_ = false;
  }

  /// Reports a change seen since the last call when the wallet has no Event to listen to.
  void Poll() {
    if (!active_ || subscribed_) return;
    int money = CurrentMoney();
    if (money == last_) return;
    last_ = money;
    fn_(money);
  }

  bool following() const { return active_; }

  static int CurrentMoney() { return MoneyUI::Instance ? MoneyUI::Instance->Money : 0; }

 private:
  template <class M>
  static constexpr bool kHasEventFn = requires {
    M::MoneyChanged().Invoke(0);
  };
  template <class M>
  static constexpr bool kHasEventField = requires {
    M::MoneyChanged.Invoke(0);
  };

  template <class M>
  bool Subscribe() {
    Fn fn = fn_;
    if constexpr (kHasEventFn<M>) {
      M::MoneyChanged().AddListener(owner_, operation_, [fn](int m) { fn(m); });
      return true;
    } else if constexpr (kHasEventField<M>) {
      M::MoneyChanged.AddListener(owner_, operation_, [fn](int m) { fn(m); });
      return true;
    } else {
      return false;
    }
  }
  template <class M>
  void Unsubscribe() {
    if constexpr (kHasEventFn<M>)
      M::MoneyChanged().RemoveListener(owner_, operation_);
    else if constexpr (kHasEventField<M>)
      M::MoneyChanged.RemoveListener(owner_, operation_);
  }

  const engine::Object* owner_ = nullptr;
  std::string operation_;
  Fn fn_;
  bool subscribed_ = false;
  bool active_ = false;
  int last_ = 0;
};
