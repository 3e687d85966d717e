#pragma once
// AgentMovement: walks a combatant over the navigation mesh through its agent and decides
// which way it faces: along its path, towards a point, or towards a transform. Feeds the
// animator's "velocity" with the agent's speed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Reflection;
}

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class Target;

class AgentMovement : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<AgentMovement>& r);

  enum class Looking : int32_t { None = 0, Target = 1, Pos = 2 };

  engine::Ref<Target> main;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Vector3 lookPos;
  engine::Ref<engine::Transform> lookTarget;
  Looking LookingStatus = Looking::None;

  void Start() override;
  void Update() override;

  /// The agent walks to `destination` (a new path replaces the old).
  virtual void ChangeDestination(engine::Vector3 destination);
  /// The agent drops its path and stands (an agent brakes to a stand).
  virtual void Stop();
  /// Stands at once, with no braking distance, until the next ChangeDestination: Stop, and
  /// the agent held still.
  void Halt();
  void ChangeLook(engine::Vector3 look);
  void ChangeLook(engine::Transform& look);
  void StopLooking() { LookingStatus = Looking::None; }

 protected:
  void SetAgentRotation(bool on);
  /// False for a movement that flies without a navigation agent: `marchline validate` then
  /// does not ask for `agent`.
  virtual bool NeedsAgent() const { return true; }

 private:
  void CheckAgent(std::vector<std::string>& faults) const;
};

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<AgentMovement::Looking> {
  static constexpr std::array names{"None", "Target", "Pos"};
};
}  // namespace engine
