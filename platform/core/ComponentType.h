#pragma once
// What the engine knows about a component class: its name, how to make and copy one, which
// callbacks it overrides, its execution order, and the methods callable by name
// (timed calls, persistent listeners, scene scripts).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

namespace engine {

class Component;

/// The argument of a method called by name: none, or one bool, int, float or text.
using CallArg = std::variant<std::monostate, bool, int, float, std::string>;
using MethodFn = std::function<void(Component&, const CallArg&)>;

/// Callbacks a class overrides: the frame loop only lists a component where it must, and
/// contacts are only delivered to the components that hear them.
enum CallbackFlags : unsigned {
  kCallsFixedUpdate = 1u << 0,
  kCallsUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
  kCallsTriggerEnter = 1u << 3,
  kCallsTriggerExit = 1u << 4,
  kCallsCollisionEnter = 1u << 5,
  kCallsCollisionExit = 1u << 6,
  /// Not a callback: the class is the physics body a collider's contacts look for above it.
  kIsPhysicsBody = 1u << 7,
};

struct ComponentType {
  /// Name in scene files: the class name with its game namespace ("Bonuses::SpawnerBonuses").
  std::string name;
  const std::type_info* cppType = nullptr;
  /// A small number of its own (0, 1, 2... in the order classes are first used), for tables
  /// indexed by class; -1 for an entry not made by TypeOf.
  int index = -1;
  /// Frame-loop position of Update/LateUpdate/FixedUpdate; lower runs first (default 0).
  int executionOrder = 0;
  unsigned callbacks = 0;
  /// Makes a default-constructed instance; null for abstract classes.
  std::function<std::unique_ptr<Component>()> create;
  /// Copies an instance of exactly this class (used when instantiating templates).
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  /// Methods callable by name, filled by reflection or by hand.
  std::map<std::string, MethodFn, std::less<>> methods;

  const MethodFn* FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
  }
};

/// The registry of component classes by scene-file name.
class ComponentRegistry {
 public:
  /// The type registered under `name`, or nullptr.
  static ComponentType* Find(std::string_view name);
  /// Registers (or returns) the entry for `type` under its name.
  static void Add(ComponentType* type);
  static const std::map<std::string, ComponentType*, std::less<>>& All();
};

}  // namespace engine
