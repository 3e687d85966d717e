/*
 * Commands a navigation agent and settles who turns the body. Each Update reads LookingStatus, set
 * by the ChangeLook calls and StopLooking: with None the agent turns the body itself, otherwise
 * its turning is switched off and FaceYaw does it. The walking calls leave the facing alone.
 */
#include "movement/AgentMovement.h"

#include "combat/Target.h"
#include "economy/SpawnerBonuses.h"
#include "movement/Facing.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/serialization/Reflection.h"

void AgentMovement::Start() {
  main = GetComponent<Target>();
  // Replaces an animator set in the scene as soon as a Target is found; without a Target the
  // scene's one stays.
  if (main) animator = main->Animator;
  SetAgentRotation(false);
  // Read once: a later change to SpeedUp is not picked up here. It is added, so 3.5 with a SpeedUp
  // of 0.5 gives 4.
  if (main && main->Bonuses && agent) agent->speed += main->Bonuses->SpeedUp;
}

void AgentMovement::SetAgentRotation(bool on) {
  if (agent) agent->updateRotation = on;
}

void AgentMovement::Update() {
  if (LookingStatus != Looking::None) {
    SetAgentRotation(false);
    engine::Vector3 point = lookPos;
    if (LookingStatus == Looking::Target) {
      if (!lookTarget) {
        LookingStatus = Looking::None;
        // The agent gets its own turning back, and the animator its velocity, only in the next
        // Update.
        return;
      }
      point = lookTarget->position();
    }
    FaceYaw(transform(), point);
  }
  if (LookingStatus == Looking::None) SetAgentRotation(true);
  if (animator && agent) animator->SetFloat("velocity", agent->velocity().magnitude());
}

void AgentMovement::ChangeDestination(engine::Vector3 destination) {
  if (!agent) return;
  agent->isStopped = false;  // let go after a Halt
  agent->SetDestination(destination);
}

void AgentMovement::Stop() {
  if (agent) agent->ResetPath();
}

void AgentMovement::Halt() {
  // Stop is virtual, so a subclass's way of stopping runs here too.
  Stop();
  if (agent) agent->isStopped = true;
}

void AgentMovement::ChangeLook(engine::Vector3 look) {
  lookPos = look;
  LookingStatus = Looking::Pos;
}

void AgentMovement::ChangeLook(engine::Transform& look) {
  lookTarget = &look;
  LookingStatus = Looking::Target;
}

void AgentMovement::Reflect(engine::Reflection<AgentMovement>& r) {
  r.Field("main", &AgentMovement::main).Optional();
  r.Field("animator", &AgentMovement::animator).Optional();
  r.Field("agent", &AgentMovement::agent).Optional();  // CheckAgent asks for it
  r.Check(&AgentMovement::CheckAgent);
  r.Field("lookPos", &AgentMovement::lookPos);
  r.Field("lookTarget", &AgentMovement::lookTarget).Optional();
  r.Field("LookingStatus", &AgentMovement::LookingStatus);
}

void AgentMovement::CheckAgent(std::vector<std::string>& faults) const {
  if (NeedsAgent() && !agent) faults.push_back("agent: empty reference");
}
