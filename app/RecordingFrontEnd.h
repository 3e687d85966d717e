#pragma once
// FrontEndRecorder: what a front end calls to record a run (`--record FILE`) and to write its
// state hashes (`--hashes OUT`): `marchline run` through the runner's hooks, the window from
// its own frame loop. Each part is off when its file name is empty.
//
// The window's wall clock is the system clock, which a replay cannot read again. While the
// window records, it reads a FixedClock instead (UseFixedClock): it starts at the real time
// and offset of the session's start and moves by the recorded frame times, which the replay
// adds up the same way (ClockAfter in Recording.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/RecordingHashes.h"
#include "app/RecordingSession.h"

namespace engine {
class FixedClock;
class World;
}  // namespace engine

namespace marchline {

class FrontEndRecorder {
 public:
  /// Opens the hashes file; false with `error` when it cannot be written.
  bool OpenHashes(const std::string& hashes, std::string& error);
  /// Window: the wall clock becomes a fixed one from now on (call before Begin).
  void UseFixedClock();
  /// Once the world exists, before the scene loads: starts the recording at `record` (see
  /// RecordingSession::Begin). False with `error` when the file cannot be written.
  bool Begin(const std::string& record, const std::string& scene, uint64_t seed,
             const std::string& ads, std::optional<double> dt, std::string& error);
  /// Just before a tick of `dt` seconds.
  void BeforeTick(engine::World& world, float dt);
  /// Just after the tick of frame `frame` (1, 2, ...).
  void AfterFrame(engine::World& world, long long frame);
  /// Ends the recording and the hashes; false with `error` when a file could not be written.
  bool Finish(std::string& error);

 private:
  FrameHashes hashes_;
  RecordingSession session_;
  bool recording_ = false;
  std::shared_ptr<engine::FixedClock> clock_;
  double elapsed_ = 0;  // the frame times so far
  float dt_ = 0;        // of the frame being ticked
};

}  // namespace marchline
