#pragma once
// RuntimeOnly<T>: a member that a copy of its owner does not take over. Copying it gives a
// default T, so a component's copy constructor can stay the compiler's: settings and wiring
// come over field by field (a field added later too), while state the original built as it ran
// (listeners, contact lists, pending searches, cached lookups) starts afresh, as in a new
// component. Instantiate copies components this way.
//
// For a class type it is a T (members and assignment as T's); otherwise it converts to and from
// T. Assigning one RuntimeOnly to another is not allowed: say which value is meant.
#include <type_traits>

namespace engine {

template <class T, bool = std::is_class_v<T>>
class RuntimeOnly : public T {
 public:
  using Value = T;
  RuntimeOnly() = default;
  RuntimeOnly(const RuntimeOnly&) : T() {}
  RuntimeOnly& operator=(const RuntimeOnly&) = delete;
  using T::operator=;

  T& value() { return *this; }
  const T& value() const { return *this; }
};

template <class T>
class RuntimeOnly<T, false> {
 public:
  using Value = T;
  RuntimeOnly() = default;
  RuntimeOnly(const RuntimeOnly&) {}
  RuntimeOnly& operator=(const RuntimeOnly&) = delete;
  RuntimeOnly& operator=(T v) {
    value_ = v;
    return *this;
  }
  operator T() const { return value_; }

  T& value() { return value_; }
  const T& value() const { return value_; }

 private:
  T value_{};
};

template <class T>
struct IsRuntimeOnly : std::false_type {};
template <class T, bool C>
struct IsRuntimeOnly<RuntimeOnly<T, C>> : std::true_type {};

}  // namespace engine
