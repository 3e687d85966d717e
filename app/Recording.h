#pragma once
// Recording: everything that makes a run, frame by frame, so `marchline run --replay FILE`
// plays it again headless and checks that every frame ends in the same state.
//
// The file is JSON lines ('\n' after each line):
// - line 1, the header:
//     {"format": "marchline-recording/1", "version": "0.1.0",
//      "scene": "assets/scenes/game.json", "sceneHash": "<16 hex digits>",
//      "seed": 7, "ads": "fill", "screen": [1080, 1920],
//      "clock": {"start": <ns since 1970-01-01 UTC>, "utcOffset": <seconds>},
//      "dt": 0.016666666666666666, "prefs": {"Level": 3, "name": "text"}}
//   "sceneHash" is StateHash::OfBytes of the scene file's bytes; "ads" the `--ads` mode, ""
//   when none was set (the ads SDK's defaults, as in the window). "prefs" are the stored
//   settings when the run started; a replay starts from them, in memory. The wall clock
//   reads "start" before the first frame and, after frame f, start + f * dt when "dt" is a
//   number (`marchline run`, one frame time for every frame), or start plus the sum of the
//   frame times so far when "dt" is null (the window, whose frame times vary).
// - then one line per frame, frames 1, 2, ... in order:
//     [dt, "<hash>", event, ...]
//   dt: the seconds frame f was ticked with (a float, 9 digits); hash: StateHash after the
//   frame; then the events applied just before the frame's tick, in order:
//     ["s", w, h]      the screen became w x h pixels
//     ["f", 0|1]       the window lost (0) or gained (1) the focus
//     ["a"]            the player closed the advert on screen
//     ["c", "/A/B"]    the Button on /A/B was pressed (through the interface or the autopilot)
//     ["d", x, y]  ["m", x, y]  ["u", x, y]   pointer down, move, up (pixels, origin
//                      bottom-left): the fewest events that latch as the game latched them
//     ["k", "A"]       a key went down (names as in scripts)
// - last line: {"end": <frames>, "checksum": "<16 hex digits>"}, where the checksum folds the
//   lines before it: c = 0, then c = c * 0x100000001B3 + StateHash::OfBytes(line) per line
//   (without its '\n'), modulo 2^64.
// A file that does not parse, misses its end line, fails its checksum or holds another
// format or version is refused with a message naming the file and line.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/LocalClock.h"
#include "platform/input/Input.h"
#include "platform/storage/SettingsStore.h"

namespace marchline {

inline constexpr const char* kRecordingFormat = "marchline-recording/1";

struct RecordedEvent {
  enum class Kind { Screen, Focus, AdvertClosed, Click, PointerDown, PointerMove, PointerUp, Key };
  Kind kind = Kind::Key;
  float x = 0, y = 0;  // pointer: pixels; screen: width and height; focus: x != 0 is shown
  engine::KeyCode key = engine::KeyCode::A;
  std::string path;  // click: the object path
};

struct RecordedFrame {
  float dt = 0;
  uint64_t hash = 0;
  std::vector<RecordedEvent> events;
};

struct RecordingHeader {
  std::string version = MARCHLINE_VERSION;
  std::string scene;
  uint64_t sceneHash = 0;
  uint64_t seed = 0;
  std::string ads;  // "": the ads SDK was left at its defaults
  int screenWidth = 1080, screenHeight = 1920;
  int64_t clockStart = 0;    // ns since 1970-01-01 UTC
  int64_t utcOffset = 0;     // seconds
  std::optional<double> dt;  // set: the clock moves f * dt (see above)
  std::map<std::string, engine::SettingsStore::Value> prefs;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;

  /// Reads and checks a recording; nullopt with `error` (naming the file and line) when it
  /// cannot be read, does not parse, is truncated, fails its checksum or is of another
  /// format or version.
  static std::optional<Recording> Load(const std::string& path, std::string& error);
  /// The scene file's content hash (0 when it cannot be read).
  static uint64_t SceneHash(const std::string& scene);
};

/// Writes a recording as the run goes, one line per frame (buffered; flushed every second
/// of frames so a killed session leaves a truncated file, refused on replay).
class RecordingWriter {
 public:
  /// False with `error` when `path` cannot be written.
  bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
  void Frame(const RecordedFrame& frame);
  /// Writes the end line and closes; false with `error` when the file could not be written.
  bool Finish(std::string& error);
  bool open() const { return file_.is_open(); }

 private:
  void Line(const std::string& line);

  std::ofstream file_;
  std::string path_;
  uint64_t checksum_ = 0;
  long long frames_ = 0;
};

/// The wall clock of a run recorded with `header` after frame `frame` (0: at its start), where
/// `elapsed` is the sum of its frame times so far (each the double of the float ticked).
engine::LocalClock::TimePoint ClockAfter(const RecordingHeader& header, long long frame,
                                         double elapsed);

/// "0123456789abcdef" for a hash (16 lower-case hex digits) and back.
std::string HashText(uint64_t hash);
std::optional<uint64_t> ParseHashText(const std::string& text);

}  // namespace marchline
