#pragma once
// RecordingSession: records a run as it goes (`run --record`, `play --record`; the format is
// in Recording.h). The front end calls Begin once the world exists and before the scene
// loads, BeforeTick just before each World::Tick and AfterFrame right after it, Finish at
// the end. What happened between two ticks is the frame's input:
// - Button presses that reached onClick (the window's interface, a script's or the
//   autopilot's clicks; presses made by the game during a tick are its own and not kept);
// - the pointer and keys as the game latched them at the tick (World::inputFrame), so input
//   from any source (window, stick, script, autopilot) is kept the same way;
// - the screen size, an advert closed from outside the game, the window's focus changes
//   (seen when the social SDK delivers them during the tick).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace engine {
class World;
}

namespace marchline {

class RecordingSession {
 public:
  RecordingSession() = default;
  ~RecordingSession();
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  /// Opens `path` and writes the header: the scene, seed and ads mode given, with the screen
  /// size, wall clock and stored settings read now. `dt` is the fixed frame time of a run
  /// whose clock moves f * dt (nullopt: the clock moves by the sum of the frame times).
  bool Begin(const std::string& path, const std::string& scene, uint64_t seed,
             const std::string& ads, std::optional<double> dt, std::string& error);
  /// Just before a tick: the presses since the last frame and the screen size are taken.
  void BeforeTick(engine::World& world, float dt);
  /// Just after the tick: writes the frame with its state hash.
  void AfterFrame(engine::World& world, uint64_t hash);
  /// Writes the end line; false with `error` when the file could not be written.
  bool Finish(std::string& error);
  /// The header written by Begin.
  const RecordingHeader& header() const { return header_; }

 private:
  void PointerEvents(const engine::World& world, std::vector<RecordedEvent>& out);

  RecordingHeader header_;
  RecordingWriter writer_;
  RecordedFrame frame_;
  std::vector<std::string> presses_;  // paths pressed since the last tick
  std::shared_ptr<std::vector<bool>> focus_ = std::make_shared<std::vector<bool>>();
  bool listening_ = false;    // to the social SDK's show and hide notifications
  uint64_t advertShown_ = 0;  // serial of the advert on screen after the last frame
  int width_ = 0, height_ = 0;
  bool held_ = false;  // the pointer as latched at the last frame
  engine::Vector2 position_;
};

}  // namespace marchline
