#pragma once
// AvoidanceSampler: the crowd's obstacle avoidance, the library's adaptive velocity sampling
// (dtObstacleAvoidanceQuery::sampleVelocityAdaptive) with the very same arithmetic, so that the
// same velocity comes out bit for bit, but laid out for speed:
// - what does not depend on the candidate velocity (each circle's offset and clearance, each
//   wall's ray terms, the pattern's turn) is worked out once per call, not once per candidate;
// - a level's candidates are weighed four at a time (SIMD lanes, each lane the library's
//   operations in the library's order), every obstacle for every candidate; then, in the
//   library's order, each candidate is kept or given up as the library decides it.
// The library gives up a candidate as soon as an impact comes sooner than its best penalty so
// far allows; the impact times only fall as obstacles are taken, so that happens exactly when
// the soonest impact of all falls below that threshold, which is what is tested here.
#include <cstddef>

struct dtObstacleAvoidanceParams;

namespace engine::detail {

class AvoidanceSampler {
 public:
  /// As the library's crowd sets up its query: more obstacles than this are dropped.
  static constexpr int kMaxCircles = 6, kMaxSegments = 8;

  AvoidanceSampler();

  /// Drops the obstacles of the last agent.
  void Reset();
  /// Another agent to avoid: its position, radius, velocity and desired velocity.
  void AddCircle(const float* pos, float rad, const float* vel, const float* dvel);
  /// A wall from p to q (both 3D points; only x and z count).
  void AddSegment(const float* p, const float* q);

  /// The velocity (nvel, 3 floats) for an agent at `pos` with radius `rad`, at most `vmax`
  /// fast, moving at `vel` and wanting `dvel`, as sampleVelocityAdaptive gives it. Returns the
  /// candidates weighed.
  int SampleAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                     float* nvel, const dtObstacleAvoidanceParams& params);

  /// Most candidates in one level (the pattern's largest), padded to whole groups of lanes.
  static constexpr int kMaxCandidates = 132;

 private:
  void Prepare(const float* pos, float rad, const float* dvel);
  /// Fills the pattern (x and z of each point, ring by ring); returns its points.
  int Pattern(const float* dvel, int nd, int nr);
  /// Candidates [0, n) of cx_/cz_: their straying penalties and the least penalty each can
  /// have.
  void Stray(int n, const float* vel, const float* dvel);
  /// Candidates [at, at + 4): their soonest impacts, side and impact penalties.
  void Weigh(int at, const float* vel);

  // The circles as added.
  int ncircles_ = 0;
  float cpos_[kMaxCircles][3]{}, crad_[kMaxCircles]{}, cvel_[kMaxCircles][3]{},
      cdvel_[kMaxCircles][3]{};
  // Per circle, from Prepare: offset from the agent (x, z), |offset|^2 - (r0 + r1)^2, the
  // velocity (x, z), the side directions (x, z).
  struct Circle {
    float sx, sz, c, vx, vz, dpx, dpz, npx, npz;
  };
  Circle circles_[kMaxCircles]{};
  // The walls as added, and per wall from Prepare.
  int nsegments_ = 0;
  float segP_[kMaxSegments][3]{}, segQ_[kMaxSegments][3]{};
  struct Wall {
    bool touch;
    float vx, vz;  // q - p, or the wall's normal when touching
    float wx, wz;  // agent - p
    float perpVW;  // the ray parameter's numerator
  };
  Wall walls_[kMaxSegments]{};
  // The params of the call under way.
  float weightDesVel_ = 0, weightCurVel_ = 0, weightSide_ = 0, weightToi_ = 0, horizTime_ = 0;
  float invHorizTime_ = 0, invVmax_ = 0;
  // Per pattern divisions: the cosine and sine of one division, and of half of one.
  struct Turn {
    float ca, sa, ch, sh;
  };
  Turn turns_[33]{};
  // The pattern, and one level's candidates with what Weigh finds for them.
  alignas(16) float px_[kMaxCandidates]{}, pz_[kMaxCandidates]{};
  alignas(16) float cx_[kMaxCandidates]{}, cz_[kMaxCandidates]{};
  alignas(16) float vpen_[kMaxCandidates]{}, vcpen_[kMaxCandidates]{}, tmin_[kMaxCandidates]{},
      spen_[kMaxCandidates]{}, tpen_[kMaxCandidates]{}, least_[kMaxCandidates]{};
  bool out_[kMaxCandidates]{};  // beyond the agent's top speed: not weighed
  float toiMin_ = 0;            // the impact penalty of no impact within the horizon
};

}  // namespace engine::detail
