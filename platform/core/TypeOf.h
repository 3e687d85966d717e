#pragma once
// TypeOf<T>(): the ComponentType entry of a component class, built on first use from the class
// itself: its name (demangled, "engine::" dropped), factory, copy, overridden frame callbacks
// and `static constexpr int executionOrder` when it declares one.
#include <string>
#include <type_traits>

#include "platform/core/ComponentType.h"

namespace engine {

class Component;

namespace detail {
std::string ComponentTypeName(const std::type_info& t);
/// The next ComponentType::index.
int NextComponentTypeIndex();

template <class T>
unsigned DetectCallbacks() {
  unsigned mask = 0;
  // A callback that cannot be named from here (not public) is assumed overridden.
  if constexpr (!requires { &T::FixedUpdate; })
    mask |= kCallsFixedUpdate;
  else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kCallsFixedUpdate;
  if constexpr (!requires { &T::Update; })
    mask |= kCallsUpdate;
  else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    mask |= kCallsUpdate;
  if constexpr (!requires { &T::LateUpdate; })
    mask |= kCallsLateUpdate;
  else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kCallsLateUpdate;
  return mask;
}
}  // namespace detail

template <class T>
ComponentType& TypeOf() {
  static ComponentType type = [] {
    ComponentType t;
    t.name = detail::ComponentTypeName(typeid(T));
    t.cppType = &typeid(T);
    t.index = detail::NextComponentTypeIndex();
    t.callbacks = detail::DetectCallbacks<T>();
    if constexpr (requires { T::executionOrder; }) t.executionOrder = T::executionOrder;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
      t.copy = [](const Component& c) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
      };
    return t;
  }();
  return type;
}

/// Makes T loadable by name from scene files.
template <class T>
ComponentType& RegisterComponent() {
  ComponentType& t = TypeOf<T>();
  ComponentRegistry::Add(&t);
  return t;
}

}  // namespace engine
