#pragma once
// NavMeshBuildSettings: the walker the navigation mesh is built for, and its voxel size.

namespace engine {

template <class T>
class Reflection;

struct NavMeshBuildSettings {
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<NavMeshBuildSettings>& r);

  /// Clearance kept from walls and edges, world units.
  float agentRadius = 0.5f;
  /// Headroom needed to pass under something, world units.
  float agentHeight = 2.0f;
  /// Highest step walked up, world units.
  float agentClimb = 0.4f;
  /// Steepest walkable slope, degrees.
  float agentSlope = 45.0f;
  /// Horizontal voxel size, world units; smaller is finer and slower (a few ms per 100 m^2).
  float voxelSize = 0.2f;
};

}  // namespace engine
