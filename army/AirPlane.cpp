/*
 * Spreads the plane's march points at random across its band, with NextZ giving the depth: range 3
 * gives x from -3 to 3.
 */
#include "army/AirPlane.h"

#include "platform/core/Random.h"
#include "platform/serialization/Reflection.h"

engine::Vector3 AirPlane::TakeDestination() {
  return {engine::Random::Range(-range, range), height, NextZ()};
}

void AirPlane::Reflect(engine::Reflection<AirPlane>& r) {
  r.Base<UnitController>();
  r.Field("range", &AirPlane::range);
  r.Field("height", &AirPlane::height);
}
