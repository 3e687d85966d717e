// The crowd's own avoidance sampler against the library's dtObstacleAvoidanceQuery: for
// agents among neighbours and walls of every kind (overlapping, standing, head-on, touching a
// wall, none at all), at every quality the game uses and at odd settings, the same velocity
// comes out bit for bit, and the same number of candidates is weighed.
#include <gtest/gtest.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/navigation/detour/AvoidanceSampler.h"

namespace {

using engine::detail::AvoidanceSampler;

struct LibraryQuery {
  std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> q{
      dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery};
  LibraryQuery() { q->init(AvoidanceSampler::kMaxCircles, AvoidanceSampler::kMaxSegments); }
};

/// One agent's surroundings, drawn at random about the origin.
struct Situation {
  float pos[3], vel[3], dvel[3], rad, vmax;
  int ncircles, nsegments;
  float cpos[8][3], cvel[8][3], cdvel[8][3], crad[8];
  float segP[10][3], segQ[10][3];
};

Situation Draw(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1), unit(0, 1);
  auto chance = [&](float p) { return unit(rng) < p; };
  Situation s{};
  s.pos[0] = 40 * u(rng), s.pos[1] = 0.1f * u(rng), s.pos[2] = 40 * u(rng);
  s.rad = 0.2f + 0.6f * unit(rng);
  s.vmax = chance(0.05f) ? 0.0f : 0.5f + 5 * unit(rng);
  for (int i : {0, 2}) {
    s.vel[i] = chance(0.1f) ? 0.0f : s.vmax * u(rng);
    s.dvel[i] = chance(0.1f) ? 0.0f : s.vmax * u(rng);
  }
  // Up to two more than the sampler keeps: the extra ones are dropped alike.
  s.ncircles = static_cast<int>(unit(rng) * 9);
  for (int c = 0; c < s.ncircles; ++c) {
    const float reach = chance(0.3f) ? s.rad : 6 * s.rad;  // some overlap the agent
    for (int i : {0, 1, 2}) s.cpos[c][i] = s.pos[i] + (i == 1 ? 0.1f : reach) * u(rng);
    s.crad[c] = 0.2f + 0.6f * unit(rng);
    for (int i : {0, 1, 2}) {
      s.cvel[c][i] = chance(0.2f) ? 0.0f : 3 * u(rng);
      s.cdvel[c][i] = chance(0.2f) ? 0.0f : 3 * u(rng);
    }
    if (chance(0.1f))  // head-on: coming straight at the agent
      for (int i : {0, 2}) s.cvel[c][i] = s.cdvel[c][i] = -s.dvel[i];
  }
  s.nsegments = static_cast<int>(unit(rng) * 11);
  for (int w = 0; w < s.nsegments; ++w) {
    for (int i : {0, 1, 2}) {
      s.segP[w][i] = s.pos[i] + 4 * u(rng);
      s.segQ[w][i] = s.pos[i] + 4 * u(rng);
    }
    if (chance(0.3f)) {
      // Through the agent's centre, or all but: the sampler's touching case.
      for (int i : {0, 2}) s.segQ[w][i] = 2 * s.pos[i] - s.segP[w][i] + 0.004f * u(rng);
    }
    if (chance(0.05f))  // a wall of no length
      for (int i : {0, 1, 2}) s.segQ[w][i] = s.segP[w][i];
  }
  return s;
}

dtObstacleAvoidanceParams Params(int divs, int rings, int depth) {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.4f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = static_cast<unsigned char>(divs);
  p.adaptiveRings = static_cast<unsigned char>(rings);
  p.adaptiveDepth = static_cast<unsigned char>(depth);
  return p;
}

std::string Bits(const float* v) {
  return std::to_string(std::bit_cast<uint32_t>(v[0])) + " " +
         std::to_string(std::bit_cast<uint32_t>(v[1])) + " " +
         std::to_string(std::bit_cast<uint32_t>(v[2]));
}

TEST(AvoidanceSampler, GivesTheLibrarysVelocityBitForBit) {
  struct Case {
    const char* name;
    dtObstacleAvoidanceParams params;
  };
  dtObstacleAvoidanceParams tight = Params(7, 2, 3);
  tight.horizTime = 0.4f;  // many candidates given up early
  tight.weightToi = 9.0f;
  dtObstacleAvoidanceParams contrary = Params(7, 2, 3);
  contrary.weightSide = -0.75f;  // no lower bound on a penalty: every candidate weighed
  dtObstacleAvoidanceParams unbiased = Params(5, 2, 2);
  unbiased.velBias = 0.0f;
  unbiased.weightSide = 0.0f;
  const Case cases[] = {
      {"low", Params(5, 2, 1)},
      {"medium", Params(5, 2, 2)},
      {"good", Params(7, 2, 3)},
      {"high", Params(7, 2, 5)},
      {"one division, one ring", Params(1, 1, 2)},
      {"most rings", Params(13, 4, 3)},
      {"no levels", Params(5, 2, 0)},
      {"sides reversed", contrary},
      {"short horizon", tight},
      {"no bias", unbiased},
  };
  LibraryQuery library;
  AvoidanceSampler ours;
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    int differing = 0;
    for (int round = 0; round < 3000; ++round) {
      const Situation s = Draw(rng);
      library.q->reset();
      ours.Reset();
      for (int i = 0; i < s.ncircles; ++i) {
        library.q->addCircle(s.cpos[i], s.crad[i], s.cvel[i], s.cdvel[i]);
        ours.AddCircle(s.cpos[i], s.crad[i], s.cvel[i], s.cdvel[i]);
      }
      for (int i = 0; i < s.nsegments; ++i) {
        library.q->addSegment(s.segP[i], s.segQ[i]);
        ours.AddSegment(s.segP[i], s.segQ[i]);
      }
      float expected[3], got[3];
      const int libraryCount = library.q->sampleVelocityAdaptive(s.pos, s.rad, s.vmax, s.vel,
                                                                 s.dvel, expected, &c.params);
      const int ourCount = ours.SampleAdaptive(s.pos, s.rad, s.vmax, s.vel, s.dvel, got, c.params);
      if (Bits(expected) != Bits(got) || libraryCount != ourCount) {
        if (++differing <= 3)
          ADD_FAILURE() << c.name << ", round " << round << ": library " << Bits(expected) << " ("
                        << libraryCount << " weighed), ours " << Bits(got) << " (" << ourCount
                        << ")";
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

// With an even number of divisions the library weighs an unwritten slot in place of each
// ring's last point (the one opposite its first); here that point is weighed. Two divisions,
// one ring: zero, the desired direction and its opposite. Only the current velocity counts,
// and it points backwards, so the opposite point must win.
TEST(AvoidanceSampler, WeighsTheLastPointOfARingWithEvenDivisions) {
  dtObstacleAvoidanceParams p = Params(2, 1, 1);
  p.velBias = 0;
  p.weightDesVel = 0;
  AvoidanceSampler ours;
  const float pos[3] = {0, 0, 0}, vel[3] = {-1, 0, 0}, dvel[3] = {1, 0, 0};
  float nvel[3];
  EXPECT_EQ(ours.SampleAdaptive(pos, 0.5f, 1.0f, vel, dvel, nvel, p), 3);
  EXPECT_NEAR(nvel[0], -1.0f, 1e-5f);
  EXPECT_NEAR(nvel[2], 0.0f, 1e-5f);
}

}  // namespace
