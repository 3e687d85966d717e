#pragma once
// The reflected fields of every registered component class, by ComponentType. Filled by
// RegisterReflected<T>() (Reflection.h); read by the scene loader and the state dump.
#include <functional>

#include "platform/core/ComponentType.h"
#include "platform/serialization/TypeDesc.h"

namespace engine {

struct ReflectedClass {
  RecordDesc record;
  /// The component as the reflected class (the `owner` its FieldDesc::at expects).
  std::function<void*(Component&)> self;
};

class ReflectedClasses {
 public:
  /// The entry for `type`, made empty on first call.
  static ReflectedClass& Get(const ComponentType& type);
  /// The entry for `type`, or nullptr when the class was never reflected.
  static const ReflectedClass* Find(const ComponentType& type);
};

}  // namespace engine
