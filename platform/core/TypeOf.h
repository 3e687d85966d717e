#pragma once
// TypeOf<T>(): the ComponentType entry of a component class, built on first use from the class
// itself: its name (demangled, "engine::" dropped), factory, copy, overridden callbacks,
// `static constexpr int executionOrder` and `static constexpr unsigned componentFlags` (more
// CallbackFlags) when it declares them.
#include <string>
#include <type_traits>

#include "platform/core/ComponentType.h"

namespace engine {

class Collider;
class Component;
struct Collision;

namespace detail {
std::string ComponentTypeName(const std::type_info& t);
/// The next ComponentType::index.
int NextComponentTypeIndex();

/// A member function of Component with the signature `Sig`.
template <class Sig>
using ComponentMember = Sig Component::*;

/// `flag` unless T's `member` is Component's own (a member T cannot show, one that is not
/// public, counts as overridden).
#define MARCHLINE_DETECT_CALLBACK(member, signature, flag)                              \
  if constexpr (!requires { &T::member; })                                              \
    mask |= flag;                                                                       \
  else if constexpr (!std::is_same_v<decltype(&T::member), ComponentMember<signature>>) \
    mask |= flag;

template <class T>
unsigned DetectCallbacks() {
  unsigned mask = 0;
  MARCHLINE_DETECT_CALLBACK(FixedUpdate, void(), kCallsFixedUpdate)
  MARCHLINE_DETECT_CALLBACK(Update, void(), kCallsUpdate)
  MARCHLINE_DETECT_CALLBACK(LateUpdate, void(), kCallsLateUpdate)
  MARCHLINE_DETECT_CALLBACK(OnTriggerEnter, void(Collider&), kCallsTriggerEnter)
  MARCHLINE_DETECT_CALLBACK(OnTriggerExit, void(Collider&), kCallsTriggerExit)
  MARCHLINE_DETECT_CALLBACK(OnCollisionEnter, void(const Collision&), kCallsCollisionEnter)
  MARCHLINE_DETECT_CALLBACK(OnCollisionExit, void(const Collision&), kCallsCollisionExit)
  return mask;
}
#undef MARCHLINE_DETECT_CALLBACK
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
    if constexpr (requires { T::componentFlags; }) t.callbacks |= T::componentFlags;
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
