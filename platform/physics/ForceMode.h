#pragma once

namespace engine {

/// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
  Force,           // newtons, spread over the next physics step (mass applies)
  Acceleration,    // m/s^2 over the next physics step (mass ignored)
  Impulse,         // N*s, at once (mass applies)
  VelocityChange,  // m/s, at once (mass ignored)
};

}  // namespace engine
