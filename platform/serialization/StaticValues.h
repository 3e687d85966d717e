#pragma once
// Class-wide (static) values shown in the "statics" section of state dumps, by name
// ("GameManager.money"). Registered from Reflect (Reflection<T>::Static) or by hand.
#include <map>
#include <string>

#include "platform/serialization/TypeDesc.h"

namespace engine {

class StaticValues {
 public:
  struct Entry {
    const TypeDesc* type = nullptr;
    void* value = nullptr;  // the static variable; lives as long as the program
  };
  /// Adds or replaces the value called `name`.
  static void Add(const std::string& name, const TypeDesc& type, void* value);
  /// Every value by name (sorted, so dumps are stable).
  static const std::map<std::string, Entry>& All();
};

}  // namespace engine
