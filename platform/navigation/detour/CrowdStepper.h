#pragma once
// CrowdStepper: the crowd's update (the library's dtCrowd::update, same phases, same arithmetic)
// with its per-agent phases spread over engine::Workers. The library runs every phase agent by
// agent, and within a phase an agent writes only its own state and reads of the others only what
// an earlier phase wrote: so each phase runs over the agents in parallel, each agent with the
// scratch of the thread that takes it (a mesh query, an avoidance sampler), and the crowd ends
// each update bit for bit as the library's update leaves it, for any number of threads.
// Where an agent's phase would read what another's writes in the same phase (the velocity
// choice reads the neighbours' poses that the move then changes; the pushes read positions
// the pushes move), what is read is kept aside first, so phases run together in one pass.
// The phases that share state (the path requests and their queue, the proximity grid's cells,
// and the replans the path checks ask for) run on the calling thread, in the library's order;
// the first is the library's own function. Each agent's place in the grid is worked out with
// its path check; the topology optimisation's waits are counted per agent, and the one path it
// optimises is optimised by the thread that senses that agent. Three phases are faster
// versions that give the same results: the grid (NeighbourGrid), the avoidance sampling
// (AvoidanceSampler) and the nearest polygons of the path checks (NearestPoly).
//
// Off-mesh links are not handled: the meshes made here have none (NavMeshBuilder), so no agent
// ever takes one.
#include <cstddef>
#include <memory>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
struct dtCrowdAgent;

namespace engine::detail {

class NeighbourGrid;

class CrowdStepper {
 public:
  /// `crowd` must stay alive (and on `mesh`) while this stepper is used.
  CrowdStepper(dtCrowd& crowd, const dtNavMesh& mesh);
  ~CrowdStepper();
  CrowdStepper(const CrowdStepper&) = delete;
  CrowdStepper& operator=(const CrowdStepper&) = delete;

  /// One update of the crowd over `dt` seconds (> 0), as dtCrowd::update(dt, nullptr).
  void Update(float dt);

  /// Fewer active agents than this are updated on the calling thread alone: waking the
  /// workers a dozen times a frame would cost more.
  static constexpr size_t kSpreadFrom = 128;
  /// Agents a worker takes at a time.
  static constexpr size_t kChunk = 32;

 private:
  struct Scratch;
  struct ScratchDeleter {
    void operator()(Scratch* s) const;
  };

  Scratch& ScratchFor(int slot);
  /// fn(agent, scratch) for every active agent, on the workers when there are enough.
  template <class Fn>
  void EachAgent(Fn&& fn);
  /// A point of an agent's, by crowd slot.
  struct Point {
    float p[3];
  };
  /// What other agents read of an agent while it moves, kept before it does (by crowd slot).
  struct Pose {
    float pos[3], vel[3], dvel[3];
    float radius;
  };

  void CheckPath(dtCrowdAgent& ag, Scratch& s, float dt);
  void Sense(dtCrowdAgent& ag, Scratch& s);
  void Steer(dtCrowdAgent& ag);
  void Avoid(dtCrowdAgent& ag, Scratch& s);
  /// ag.disp from the positions `at` (by crowd slot).
  void Push(dtCrowdAgent& ag, const Point* at);
  void Settle(dtCrowdAgent& ag, Scratch& s);

  dtCrowd& crowd_;
  const dtNavMesh& mesh_;
  std::vector<dtCrowdAgent*> agents_;  // the active agents, in the library's order
  std::vector<std::unique_ptr<Scratch, ScratchDeleter>> scratch_;  // per worker slot
  std::vector<int> activeIndex_;       // per crowd slot: the index in agents_, -1 when inactive
  std::vector<unsigned char> replan_;  // per crowd slot: the path check asks for a replan
  std::vector<Pose> before_;           // per crowd slot, before the agents move
  std::vector<Point> at_[2];           // per crowd slot: positions before and after a push
  /// The agent that waited longest for a topology optimisation among those a thread counted,
  /// the first (by active index) of equals; index -1 for none.
  struct Longest {
    alignas(64) float time = 0;
    int index = -1;
    /// The longest of all threads'.
    static int Of(const std::vector<Longest>& bySlot);
  };
  std::vector<Longest> longest_;  // per worker slot
  std::unique_ptr<NeighbourGrid> grid_;
  bool flatGrid_ = false;  // grid_ serves the queries, else the crowd's own grid
};

}  // namespace engine::detail
