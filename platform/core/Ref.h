#pragma once
// Ref<T>: the reference to an engine object that may outlive a call. It tests false ("fake
// null") once the object is destroyed, and never dangles. Raw pointers never outlive a call.
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

class RefBase;

namespace detail {
/// While a template is being copied, references into the template tree are collected here
/// and pointed at the copies once the whole tree exists (see World::Instantiate).
class CloneRemap {
 public:
  virtual ~CloneRemap() = default;
  virtual bool InSource(const Object* o) const = 0;
  virtual void Track(RefBase* r) = 0;
  virtual void Untrack(RefBase* r) = 0;
};
/// Per thread: a loader thread reading a scene into a holding world copies references while
/// the main thread may be copying a template.
extern thread_local constinit CloneRemap* g_cloneRemap;
}  // namespace detail

/// Untyped part of Ref<T>; holds the object and its lifeline.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o) { Reset(o); }
  RefBase(const RefBase& o) { CopyFrom(o); }
  RefBase(RefBase&& o) noexcept { MoveFrom(o); }
  RefBase& operator=(const RefBase& o) {
    if (this != &o) {
      Reset(o.object());  // a copy of a stale reference is empty: its object is gone
      if (detail::g_cloneRemap) TrackIfCloning();
    }
    return *this;
  }
  RefBase& operator=(RefBase&& o) noexcept {
    if (this != &o) {
      Release();
      MoveFrom(o);
    }
    return *this;
  }
  ~RefBase() {
    if (detail::g_cloneRemap) detail::g_cloneRemap->Untrack(this);
    Release();
  }

  /// True while the object exists.
  explicit operator bool() const { return life_ && life_->alive; }
  /// The object, or nullptr once it is destroyed.
  Object* object() const { return *this ? obj_ : nullptr; }
  /// Points the reference at `o` (or at nothing).
  void Reset(Object* o = nullptr) {
    if (o == obj_ && (o == nullptr || life_ == o->lifeline())) return;
    Release();
    if (o) {
      obj_ = o;
      life_ = o->lifeline();
      life_->Acquire();
    }
  }

 private:
  void Release() {
    if (life_) life_->Release();
    life_ = nullptr;
    obj_ = nullptr;
  }
  void CopyFrom(const RefBase& o) {
    Reset(o.object());
    if (detail::g_cloneRemap) TrackIfCloning();
  }
  void MoveFrom(RefBase& o) {
    obj_ = o.obj_;
    life_ = o.life_;
    o.obj_ = nullptr;
    o.life_ = nullptr;
    if (detail::g_cloneRemap) {
      detail::g_cloneRemap->Untrack(&o);
      TrackIfCloning();
    }
  }
  void TrackIfCloning() {
    if (obj_ && detail::g_cloneRemap->InSource(obj_)) detail::g_cloneRemap->Track(this);
  }

  Object* obj_ = nullptr;
  detail::Lifeline* life_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(ToObject(p)) {}
  Ref(T& p) : RefBase(ToObject(&p)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
      : RefBase(static_cast<const RefBase&>(o)) {}

  /// The object, or nullptr once destroyed (or never set).
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was destroyed (or never set)");
    return p;
  }
  T& operator*() const { return *operator->(); }

  /// The same object as another type, or empty if it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  static Object* ToObject(T* p) { return p; }
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.object() == b.object();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return !a;
}
template <class T>
bool operator==(const Ref<T>& a, const T* b) {
  return a.get() == b;
}

}  // namespace engine
