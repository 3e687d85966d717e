/*
 * Passes a front end's frame loop on to the session recorder and the hash file, either of which
 * may be off, and moves the fixed wall clock while recording. BeforeTick keeps the frame time that
 * AfterFrame then adds to the running sum, so the two are called in pairs, one pair per tick.
 */
#include "app/RecordingFrontEnd.h"

#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"

namespace marchline {

bool FrontEndRecorder::OpenHashes(const std::string& hashes, std::string& error) {
  return hashes_.Open(hashes, error);
}

// Begin reads the header's start time from the clock installed here, so both start at the same
// instant; the clock then stands still until AfterFrame sets it.
void FrontEndRecorder::UseFixedClock() {
  engine::LocalClock& system = engine::Application::clock();
  engine::LocalClock::TimePoint now = system.Now();
  clock_ = std::make_shared<engine::FixedClock>(now, system.UtcOffset(now));
  engine::Application::SetClock(clock_);
}

bool FrontEndRecorder::Begin(const std::string& record, const std::string& scene, uint64_t seed,
                             const std::string& ads, std::optional<double> dt, std::string& error) {
  if (record.empty()) return true;
  recording_ = session_.Begin(record, scene, seed, ads, dt, error);
  return recording_;
}

void FrontEndRecorder::BeforeTick(engine::World& world, float dt) {
  dt_ = dt;
  if (recording_) session_.BeforeTick(world, dt);
}

void FrontEndRecorder::AfterFrame(engine::World& world, long long frame) {
  uint64_t hash = hashes_.Frame(world);
  if (recording_) session_.AfterFrame(world, hash);
  elapsed_ += static_cast<double>(dt_);
  if (clock_ && recording_) clock_->Set(ClockAfter(session_.header(), frame, elapsed_));
}

bool FrontEndRecorder::Finish(std::string& error) {
  bool recorded = !recording_ || session_.Finish(error);
  recording_ = false;
  // Close comes first in the expression so that the hashes file is closed even when the recording
  // failed.
  return hashes_.Close(error) && recorded;
}

}  // namespace marchline
