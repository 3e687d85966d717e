#pragma once
// Helpers shared by the vehicle movements (aeroplane, tank).
#include "movement/AgentMovement.h"

/// The point `m` looks at: lookPos, or its look target's position. A look target that has been
/// destroyed drops the look (LookingStatus = None) and returns false.
bool LookPoint(AgentMovement& m, engine::Vector3& point);
/// Plays a copy of GameManager's poof 1 unit above `position` (no rotation). Does nothing when
/// the manager or its template is gone (the scene is being unloaded).
void LeaveSmoke(engine::Vector3 position);
