#include "platform/navigation/detour/AvoidanceSampler.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

// Four floats, each lane through the same IEEE operations a float would take (no fused or
// reordered arithmetic, comparisons false on NaN as for floats), so a lane's result is the
// scalar result bit for bit.
namespace avoidance_lanes {
#if defined(__SSE2__)
struct F4 {
  __m128 v;
};
struct M4 {
  __m128 v;
};
inline F4 Splat(float f) { return {_mm_set1_ps(f)}; }
inline F4 Load(const float* p) { return {_mm_load_ps(p)}; }
inline void Store(float* p, F4 a) { _mm_store_ps(p, a.v); }
inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
inline F4 operator-(F4 a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
inline F4 Sqrt(F4 a) { return {_mm_sqrt_ps(a.v)}; }
inline F4 Abs(F4 a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
inline M4 operator<(F4 a, F4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline M4 operator>(F4 a, F4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline M4 operator>=(F4 a, F4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline M4 operator&(M4 a, M4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline M4 operator|(M4 a, M4 b) { return {_mm_or_ps(a.v, b.v)}; }
inline M4 Not(M4 a) { return {_mm_xor_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(-1)))}; }
/// m ? a : b, lane by lane.
inline F4 Select(M4 m, F4 a, F4 b) {
  return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))};
}
#else
struct F4 {
  float v[4];
};
struct M4 {
  bool v[4];
};
template <class Fn>
inline F4 Map(Fn fn) {
  F4 r;
  for (int i = 0; i < 4; ++i) r.v[i] = fn(i);
  return r;
}
template <class Fn>
inline M4 Test(Fn fn) {
  M4 r;
  for (int i = 0; i < 4; ++i) r.v[i] = fn(i);
  return r;
}
inline F4 Splat(float f) {
  return Map([&](int) { return f; });
}
inline F4 Load(const float* p) {
  return Map([&](int i) { return p[i]; });
}
inline void Store(float* p, F4 a) {
  for (int i = 0; i < 4; ++i) p[i] = a.v[i];
}
inline F4 operator+(F4 a, F4 b) {
  return Map([&](int i) { return a.v[i] + b.v[i]; });
}
inline F4 operator-(F4 a, F4 b) {
  return Map([&](int i) { return a.v[i] - b.v[i]; });
}
inline F4 operator*(F4 a, F4 b) {
  return Map([&](int i) { return a.v[i] * b.v[i]; });
}
inline F4 operator/(F4 a, F4 b) {
  return Map([&](int i) { return a.v[i] / b.v[i]; });
}
inline F4 operator-(F4 a) {
  return Map([&](int i) { return -a.v[i]; });
}
inline F4 Sqrt(F4 a) {
  return Map([&](int i) { return sqrtf(a.v[i]); });
}
inline F4 Abs(F4 a) {
  return Map([&](int i) { return fabsf(a.v[i]); });
}
inline M4 operator<(F4 a, F4 b) {
  return Test([&](int i) { return a.v[i] < b.v[i]; });
}
inline M4 operator>(F4 a, F4 b) {
  return Test([&](int i) { return a.v[i] > b.v[i]; });
}
inline M4 operator>=(F4 a, F4 b) {
  return Test([&](int i) { return a.v[i] >= b.v[i]; });
}
inline M4 operator&(M4 a, M4 b) {
  return Test([&](int i) { return a.v[i] && b.v[i]; });
}
inline M4 operator|(M4 a, M4 b) {
  return Test([&](int i) { return a.v[i] || b.v[i]; });
}
inline M4 Not(M4 a) {
  return Test([&](int i) { return !a.v[i]; });
}
inline F4 Select(M4 m, F4 a, F4 b) {
  return Map([&](int i) { return m.v[i] ? a.v[i] : b.v[i]; });
}
#endif
/// a < b ? a : b, as the library's dtMin.
inline F4 Min(F4 a, F4 b) { return Select(a < b, a, b); }
}  // namespace avoidance_lanes

namespace {
constexpr float kAvoidPi = 3.14159265f;  // as the library rounds it
constexpr float kNotMoving = 0.0001f;
constexpr float kParallel = 1e-6f;
constexpr float kTouch = 0.01f;
}  // namespace

AvoidanceSampler::AvoidanceSampler() {
  for (int nd = 1; nd <= DT_MAX_PATTERN_DIVS; ++nd) {
    const float da = (1.0f / static_cast<float>(nd)) * kAvoidPi * 2;
    turns_[nd] = {cosf(da), sinf(da), cosf(da * 0.5f), sinf(da * 0.5f)};
  }
}

void AvoidanceSampler::Reset() { ncircles_ = nsegments_ = 0; }

void AvoidanceSampler::AddCircle(const float* pos, float rad, const float* vel, const float* dvel) {
  if (ncircles_ >= kMaxCircles) return;
  dtVcopy(cpos_[ncircles_], pos);
  crad_[ncircles_] = rad;
  dtVcopy(cvel_[ncircles_], vel);
  dtVcopy(cdvel_[ncircles_], dvel);
  ++ncircles_;
}

void AvoidanceSampler::AddSegment(const float* p, const float* q) {
  if (nsegments_ >= kMaxSegments) return;
  dtVcopy(segP_[nsegments_], p);
  dtVcopy(segQ_[nsegments_], q);
  ++nsegments_;
}

void AvoidanceSampler::Prepare(const float* pos, float rad, const float* dvel) {
  for (int i = 0; i < ncircles_; ++i) {
    Circle& c = circles_[i];
    // The side to pass the other on: by its desired velocity relative to ours.
    const float orig[3] = {0, 0, 0};
    float dp[3], dv[3];
    dtVsub(dp, cpos_[i], pos);
    dtVnormalize(dp);
    dtVsub(dv, cdvel_[i], dvel);
    const bool left = dtTriArea2D(orig, dp, dv) < 0.01f;
    c.dpx = dp[0];
    c.dpz = dp[2];
    c.npx = left ? -dp[2] : dp[2];
    c.npz = left ? dp[0] : -dp[0];
    // The sweep's terms that do not depend on the candidate.
    float s[3];
    dtVsub(s, cpos_[i], pos);
    const float r = rad + crad_[i];
    c.sx = s[0];
    c.sz = s[2];
    c.c = dtVdot2D(s, s) - r * r;
    c.vx = cvel_[i][0];
    c.vz = cvel_[i][2];
  }
  for (int i = 0; i < nsegments_; ++i) {
    Wall& w = walls_[i];
    const float* p = segP_[i];
    const float* q = segQ_[i];
    float t;
    w.touch = dtDistancePtSegSqr2D(pos, p, q, t) < dtSqr(kTouch);
    float v[3], wv[3];
    dtVsub(v, q, p);
    dtVsub(wv, pos, p);
    if (w.touch) {
      // Touching: the wall's normal, to tell a candidate leaving it from one running into it.
      w.vx = -v[2];
      w.vz = v[0];
    } else {
      w.vx = v[0];
      w.vz = v[2];
    }
    w.wx = wv[0];
    w.wz = wv[2];
    w.perpVW = dtVperp2D(v, wv);
  }
}

int AvoidanceSampler::Pattern(const float* dvel, int nd, int nr) {
  const Turn& turn = turns_[nd];
  const float ca = turn.ca, sa = turn.sa;
  // The desired direction, and it turned by half a division.
  float dx = dvel[0], dz = dvel[2];
  if (const float d = sqrtf(dx * dx + dz * dz); d != 0) {
    const float id = 1.0f / d;
    dx *= id;
    dz *= id;
  }
  const float dirs[2][2] = {{dx, dz}, {dx * turn.ch - dz * turn.sh, dx * turn.sh + dz * turn.ch}};
  // A point at zero first, then each ring from its first point both ways round.
  int n = 0;
  px_[n] = 0;
  pz_[n] = 0;
  n++;
  for (int j = 0; j < nr; ++j) {
    const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
    px_[n] = dirs[j % 2][0] * r;
    pz_[n] = dirs[j % 2][1] * r;
    int last1 = n, last2 = n;
    n++;
    for (int i = 1; i < nd - 1; i += 2) {
      px_[n] = px_[last1] * ca + pz_[last1] * sa;
      pz_[n] = -px_[last1] * sa + pz_[last1] * ca;
      px_[n + 1] = px_[last2] * ca - pz_[last2] * sa;
      pz_[n + 1] = px_[last2] * sa + pz_[last2] * ca;
      last1 = n;
      last2 = n + 1;
      n += 2;
    }
    if ((nd & 1) == 0) {
      // The point opposite the ring's first. (The library writes it one slot too far and
      // weighs the unwritten slot; the game's qualities all have odd divisions.)
      px_[n] = px_[last2] * ca - pz_[last2] * sa;
      pz_[n] = px_[last2] * sa + pz_[last2] * ca;
      n++;
    }
  }
  return n;
}

void AvoidanceSampler::Stray(int n, const float* vel, const float* dvel) {
  using namespace avoidance_lanes;
  const F4 velx = Splat(vel[0]), velz = Splat(vel[2]);
  const F4 dvelx = Splat(dvel[0]), dvelz = Splat(dvel[2]);
  const F4 invVmax = Splat(invVmax_), toiMin = Splat(toiMin_);
  for (int at = 0; at < n; at += 4) {
    const F4 cx = Load(cx_ + at), cz = Load(cz_ + at);
    const F4 ddx = dvelx - cx, ddz = dvelz - cz;
    const F4 vpen = Splat(weightDesVel_) * (Sqrt(ddx * ddx + ddz * ddz) * invVmax);
    const F4 vdx = velx - cx, vdz = velz - cz;
    const F4 vcpen = Splat(weightCurVel_) * (Sqrt(vdx * vdx + vdz * vdz) * invVmax);
    Store(vpen_ + at, vpen);
    Store(vcpen_ + at, vcpen);
    Store(least_ + at, (vpen + vcpen) + toiMin);
  }
}

void AvoidanceSampler::Weigh(int at, const float* vel) {
  using namespace avoidance_lanes;
  const F4 zero = Splat(0), one = Splat(1), half = Splat(0.5f), two = Splat(2);
  const F4 velx = Splat(vel[0]), velz = Splat(vel[2]);
  const F4 cx = Load(cx_ + at), cz = Load(cz_ + at);
  F4 tmin = Splat(horizTime_), side = zero;
  const F4 bx = cx * two - velx, bz = cz * two - velz;
  for (int i = 0; i < ncircles_; ++i) {
    // Reciprocal velocity against the other's, swept against the two radii.
    const Circle& c = circles_[i];
    const F4 vabx = bx - Splat(c.vx), vabz = bz - Splat(c.vz);
    const F4 along = (Splat(c.dpx) * vabx + Splat(c.dpz) * vabz) * half + half;
    const F4 across = (Splat(c.npx) * vabx + Splat(c.npz) * vabz) * two;
    const F4 m = Min(along, across);
    side = side + Select(m < zero, zero, Select(m > one, one, m));
    const F4 a = vabx * vabx + vabz * vabz;
    const F4 b = vabx * Splat(c.sx) + vabz * Splat(c.sz);
    const F4 d = b * b - a * Splat(c.c);
    const M4 hit = Not(a < Splat(kNotMoving)) & Not(d < zero);
    const F4 ia = one / a;
    const F4 rd = Sqrt(d);
    F4 htmin = (b - rd) * ia;
    const F4 htmax = (b + rd) * ia;
    // Overlapping already: avoid more.
    htmin = Select((htmin < zero) & (htmax > zero), -htmin * half, htmin);
    tmin = Select(hit & (htmin >= zero) & (htmin < tmin), htmin, tmin);
  }
  for (int i = 0; i < nsegments_; ++i) {
    const Wall& w = walls_[i];
    if (w.touch) {
      // Moving away from a wall it touches is no impact; towards it, at once.
      const M4 towards = Not(Splat(w.vx) * cx + Splat(w.vz) * cz < zero);
      tmin = Select(towards & (zero < tmin), zero, tmin);
      continue;
    }
    F4 d = cz * Splat(w.vx) - cx * Splat(w.vz);
    const M4 crossing = Not(Abs(d) < Splat(kParallel));
    d = one / d;
    const F4 t = Splat(w.perpVW) * d;
    const F4 s = (cz * Splat(w.wx) - cx * Splat(w.wz)) * d;
    const M4 hit = crossing & Not(t < zero) & Not(t > one) & Not(s < zero) & Not(s > one);
    // Walls count at half the distance.
    const F4 htmin = t * two;
    tmin = Select(hit & (htmin < tmin), htmin, tmin);
  }
  if (ncircles_) side = side / Splat(static_cast<float>(ncircles_));
  Store(tmin_ + at, tmin);
  Store(spen_ + at, Splat(weightSide_) * side);
  Store(tpen_ + at, Splat(weightToi_) * (one / (Splat(0.1f) + tmin * Splat(invHorizTime_))));
}

int AvoidanceSampler::SampleAdaptive(const float* pos, float rad, float vmax, const float* vel,
                                     const float* dvel, float* nvel,
                                     const dtObstacleAvoidanceParams& params) {
  Prepare(pos, rad, dvel);
  weightDesVel_ = params.weightDesVel;
  weightCurVel_ = params.weightCurVel;
  weightSide_ = params.weightSide;
  weightToi_ = params.weightToi;
  horizTime_ = params.horizTime;
  invHorizTime_ = 1.0f / params.horizTime;
  invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
  dtVset(nvel, 0, 0, 0);
  const int nd = dtClamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
  const int nr = dtClamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
  const int npat = Pattern(dvel, nd, nr);
  for (int i = npat; i % 4; ++i) px_[i] = pz_[i] = 0;  // whole groups of lanes

  // Each level samples the pattern about the last level's best, at half the size.
  float cr = vmax * (1.0f - params.velBias);
  float res[3];
  dtVset(res, dvel[0] * params.velBias, 0, dvel[2] * params.velBias);
  int ns = 0;
  const float reach = dtSqr(vmax + 0.001f);
  // A candidate's penalty is at least its straying plus the impact penalty at the horizon
  // (the rounding of every step only keeps an order), when no weight is negative: one whose
  // bound is no better than the best so far cannot win, whatever its impacts.
  toiMin_ = weightToi_ * (1.0f / (0.1f + horizTime_ * invHorizTime_));
  const bool bounded = weightSide_ >= 0 && weightToi_ >= 0 && horizTime_ > 0;
  for (int k = 0; k < params.adaptiveDepth; ++k) {
    for (int i = 0; i < npat; ++i) {
      cx_[i] = res[0] + px_[i] * cr;
      cz_[i] = res[2] + pz_[i] * cr;
      out_[i] = dtSqr(cx_[i]) + dtSqr(cz_[i]) > reach;
    }
    for (int i = npat; i % 4; ++i) {
      cx_[i] = cz_[i] = 0;
      out_[i] = true;
    }
    Stray(npat, vel, dvel);
    float minPenalty = FLT_MAX;
    float bvel[3] = {0, 0, 0};
    for (int i = 0; i < npat; ++i) {
      if (i % 4 == 0) {
        // The group's obstacles are weighed unless none of its candidates can win.
        bool open = false;
        for (int j = i; j < i + 4; ++j) open |= !out_[j] && !(bounded && least_[j] >= minPenalty);
        if (!open) {
          for (int j = i; j < i + 4 && j < npat; ++j) ns += out_[j] ? 0 : 1;
          i += 3;
          continue;
        }
        Weigh(i, vel);
      }
      if (out_[i]) continue;
      ns++;
      const float penalty = vpen_[i] + vcpen_[i] + spen_[i] + tpen_[i];
      if (!(penalty < minPenalty)) continue;
      // The library gives the candidate up (as no better than the best) when an impact comes
      // sooner than this; tested only for a candidate that would win, it decides the same.
      const float minPen = minPenalty - vpen_[i] - vcpen_[i];
      const float threshold = (weightToi_ / minPen - 0.1f) * horizTime_;
      if (threshold - horizTime_ > -FLT_EPSILON || tmin_[i] < threshold) continue;
      minPenalty = penalty;
      dtVset(bvel, cx_[i], 0, cz_[i]);
    }
    dtVcopy(res, bvel);
    cr *= 0.5f;
  }
  dtVcopy(nvel, res);
  return ns;
}

}  // namespace engine::detail
