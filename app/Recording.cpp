/*
 * Writes a play session to a text file and reads it back for replay. The first line is a JSON
 * header, then comes one JSON array per frame, then an end line with the frame count and a
 * checksum. The writer's Open, Frame and Finish are called in that order and share one running
 * checksum. Load checks format and version, then the end line, and only then parses the header's
 * fields and the frames. Writing and reading mirror each other, so a change to an event's layout
 * must be made on both sides.
 */
#include "app/Recording.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "app/Script.h"
#include "platform/serialization/StateHash.h"

namespace marchline {

using nlohmann::json;
using Kind = RecordedEvent::Kind;

namespace {
constexpr uint64_t kChecksumPrime = 0x100000001B3ULL;
constexpr long long kFlushEvery = 60;  // frames

// Thrown by the reading helpers with a complete message. Load catches it and hands the text on
// unchanged, whereas a JSON library exception gets the path and "corrupt" put before it.
struct RecordingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The multiplication makes the order of lines count: two swapped lines give another checksum
// though their hashes are the same. Unsigned overflow simply wraps. The writer and CheckEnd both
// start from 0 and must fold the same bytes.
uint64_t Fold(uint64_t checksum, std::string_view line) {
  return checksum * kChecksumPrime + engine::StateHash::OfBytes(line);
}

// Nine significant digits read back as the very same float.
std::string FloatText(float f) {
  // The longest result has a sign, nine digits, a point and an exponent such as e-38, about 15
  // characters, so 32 are enough. For example, 0.1f becomes 0.100000001.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
  return std::string(buf, end);
}

const char* Letter(Kind k) {
  switch (k) {
    case Kind::Screen:
      return "s";
    case Kind::Focus:
      return "f";
    case Kind::AdvertClosed:
      return "a";
    case Kind::Click:
      return "c";
    case Kind::PointerDown:
      return "d";
    case Kind::PointerMove:
      return "m";
    case Kind::PointerUp:
      return "u";
    case Kind::Key:
      return "k";
  }
  return "?";
}

// Starts with a comma because a frame's time and hash come before its events. A 1080 by 1920
// screen event adds ,["s",1080,1920].
void AppendEvent(std::string& out, const RecordedEvent& e) {
  out += ",[\"";
  out += Letter(e.kind);
  out += '"';
  switch (e.kind) {
    case Kind::Screen:
      out +=
          "," + std::to_string(static_cast<int>(e.x)) + "," + std::to_string(static_cast<int>(e.y));
      break;
    case Kind::Focus:
      out += e.x != 0 ? ",1" : ",0";
      break;
    case Kind::Click:
      // Dumping the path as JSON escapes quotes and line breaks, so a click can't split the
      // frame's line in two.
      out += "," + json(e.path).dump();
      break;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      out += "," + FloatText(e.x) + "," + FloatText(e.y);
      break;
    case Kind::Key:
      out += ",\"" + std::string(Script::KeyName(e.key)) + "\"";
      break;
    case Kind::AdvertClosed:
      break;
  }
  out += ']';
}

json HeaderJson(const RecordingHeader& h) {
  json prefs = json::object();
  // Each setting keeps its own JSON type, number or text, which is how ReadHeader decides what to
  // store on the way back.
  for (const auto& [key, value] : h.prefs)
    std::visit([&, &k = key](const auto& v) { prefs[k] = v; }, value);
  return {{"format", kRecordingFormat},
          {"version", h.version},
          {"scene", h.scene},
          {"sceneHash", HashText(h.sceneHash)},
          {"seed", h.seed},
          {"ads", h.ads},
          {"screen", {h.screenWidth, h.screenHeight}},
          {"clock", {{"start", h.clockStart}, {"utcOffset", h.utcOffset}}},
          {"dt", h.dt ? json(*h.dt) : json(nullptr)},
          {"prefs", std::move(prefs)}};
}

// ---- reading ----

const json& Member(const json& o, const char* key, json::value_t type, const std::string& where) {
  // The parser gives 5 an unsigned type and -5 a signed one, so comparing types alone would refuse
  // every non-negative integer. Hence the second test when an integer is wanted.
  auto it = o.find(key);
  bool ok = it != o.end() && (it->type() == type ||
                              (type == json::value_t::number_integer && it->is_number_integer()));
  if (!ok) throw RecordingError(where + ": \"" + key + "\" is missing or of the wrong type");
  return *it;
}

RecordingHeader ReadHeader(const json& h, const std::string& where) {
  using T = json::value_t;
  RecordingHeader r;
  r.scene = Member(h, "scene", T::string, where).get<std::string>();
  auto sceneHash = ParseHashText(Member(h, "sceneHash", T::string, where).get<std::string>());
  if (!sceneHash) throw RecordingError(where + ": \"sceneHash\" is not 16 hex digits");
  r.sceneHash = *sceneHash;
  const json& seed = Member(h, "seed", T::number_integer, where);
  // Seeds above the signed 64-bit maximum arrive as unsigned and must be read as such. A negative
  // seed wraps to its unsigned equivalent.
  r.seed =
      seed.is_number_unsigned() ? seed.get<uint64_t>() : static_cast<uint64_t>(seed.get<int64_t>());
  r.ads = Member(h, "ads", T::string, where).get<std::string>();
  const json& screen = Member(h, "screen", T::array, where);
  if (screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer())
    throw RecordingError(where + ": \"screen\" is [width, height]");
  r.screenWidth = screen[0].get<int>();
  r.screenHeight = screen[1].get<int>();
  const json& clock = Member(h, "clock", T::object, where);
  r.clockStart = Member(clock, "start", T::number_integer, where).get<int64_t>();
  r.utcOffset = Member(clock, "utcOffset", T::number_integer, where).get<int64_t>();
  // Looked up without Member because two types are valid here. Null leaves r.dt unset, which makes
  // ClockAfter use the elapsed time instead; a missing key is an error.
  auto dt = h.find("dt");
  if (dt == h.end() || !(dt->is_null() || (dt->is_number() && dt->get<double>() > 0)))
    throw RecordingError(where + ": \"dt\" is a positive number or null");
  if (dt->is_number()) r.dt = dt->get<double>();
  for (const auto& [key, value] : Member(h, "prefs", T::object, where).items()) {
    if (value.is_number_integer())
      r.prefs[key] = value.get<int>();
    else if (value.is_string())
      r.prefs[key] = value.get<std::string>();
    else
      throw RecordingError(where + ": stored setting \"" + key + "\" is not an int or a text");
  }
  return r;
}

float Number(const json& e, size_t i, const std::string& where) {
  if (i >= e.size() || !e[i].is_number()) throw RecordingError(where + ": a number is missing");
  return e[i].get<float>();
}

RecordedEvent ReadEvent(const json& e, const std::string& where) {
  if (!e.is_array() || e.empty() || !e[0].is_string())
    throw RecordingError(where + ": an event is [\"letter\", ...]");
  std::string letter = e[0].get<std::string>();
  RecordedEvent ev;
  // Counts the letter too: 3 is a letter with x and y. Number catches missing values, and the
  // comparison after the branches catches extra ones.
  size_t arity = 3;
  if (letter == "s" || letter == "d" || letter == "m" || letter == "u") {
    ev.kind = letter == "s"   ? Kind::Screen
              : letter == "d" ? Kind::PointerDown
              : letter == "m" ? Kind::PointerMove
                              : Kind::PointerUp;
    ev.x = Number(e, 1, where);
    ev.y = Number(e, 2, where);
  } else if (letter == "f") {
    ev.kind = Kind::Focus;
    ev.x = Number(e, 1, where);
    arity = 2;
  } else if (letter == "a") {
    ev.kind = Kind::AdvertClosed;
    arity = 1;
  } else if (letter == "c" && e.size() == 2 && e[1].is_string()) {
    // Clicks and keys test their size in the condition itself, so one with the wrong number of
    // values, or an unknown key name, ends in the "unknown event" branch.
    ev.kind = Kind::Click;
    ev.path = e[1].get<std::string>();
    arity = 2;
  } else if (letter == "k" && e.size() == 2 && e[1].is_string() &&
             Script::KeyByName(e[1].get<std::string>())) {
    ev.kind = Kind::Key;
    ev.key = *Script::KeyByName(e[1].get<std::string>());
    arity = 2;
  } else {
    throw RecordingError(where + ": unknown event " + e.dump());
  }
  if (e.size() != arity) throw RecordingError(where + ": event " + e.dump() + " has extra values");
  return ev;
}

RecordedFrame ReadFrame(std::string_view line, const std::string& where) {
  // Bad JSON throws here and Load reports it.
  json f = json::parse(line.begin(), line.end());
  if (!f.is_array() || f.size() < 2 || !f[0].is_number() || !f[1].is_string())
    throw RecordingError(where + ": a frame is [dt, \"hash\", events...]");
  RecordedFrame frame;
  frame.dt = f[0].get<float>();
  // Tested after the conversion to float, so a positive number too small for a float, which
  // becomes 0, is refused as well.
  if (!(frame.dt > 0)) throw RecordingError(where + ": the frame time must be positive");
  auto hash = ParseHashText(f[1].get<std::string>());
  if (!hash) throw RecordingError(where + ": the hash is not 16 hex digits");
  frame.hash = *hash;
  for (size_t i = 2; i < f.size(); ++i) frame.events.push_back(ReadEvent(f[i], where));
  return frame;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" and "a\nb" both give two lines, which is why CheckEnd is told separately about the
// newline.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return lines;
}

/// Header checks that tell "not this program's recording" apart from a damaged one.
json ReadFormat(std::string_view first, const std::string& path) {
  // With exceptions off, unparsable text yields a value that is no object, so a foreign file gets
  // the same message as JSON of another kind.
  json h = json::parse(first.begin(), first.end(), nullptr, false);
  if (!h.is_object() || h.value("format", "") != kRecordingFormat)
    throw RecordingError(path + ": line 1: not a marchline recording (expected \"format\": \"" +
                         kRecordingFormat + "\")");
  // Compared before any other field is read, so a recording from another version is refused by
  // name and not as a damaged one.
  std::string version = h.value("version", "");
  if (version != MARCHLINE_VERSION)
    throw RecordingError(path + ": recorded by marchline " + version + "; this is marchline " +
                         MARCHLINE_VERSION + ", which cannot replay it");
  return h;
}

void CheckEnd(const std::vector<std::string_view>& lines, bool endsWithNewline,
              const std::string& path) {
  std::string_view last = lines.back();
  json end = json::parse(last.begin(), last.end(), nullptr, false);
  bool isEnd = end.is_object() && end.contains("end");
  if (!isEnd || !endsWithNewline)
    throw RecordingError(path + ": truncated after line " +
                         std::to_string(lines.size() - (isEnd ? 1 : 0)) +
                         " (no end line: the recording did not finish)");
  if (!end["end"].is_number_integer() ||
      end["end"].get<long long>() != static_cast<long long>(lines.size()) - 2)
    throw RecordingError(path + ": corrupt: the end line's frame count does not match");
  uint64_t checksum = 0;
  // Covers the header and the frames but not the end line, which holds the checksum itself.
  for (size_t i = 0; i + 1 < lines.size(); ++i) checksum = Fold(checksum, lines[i]);
  auto stored = end.contains("checksum") && end["checksum"].is_string()
                    ? ParseHashText(end["checksum"].get<std::string>())
                    : std::nullopt;
  if (!stored || *stored != checksum)
    throw RecordingError(path + ": corrupt: the checksum does not match its contents");
}
}  // namespace

std::string HashText(uint64_t hash) {
  char buf[17];
  static constexpr char kDigits[] = "0123456789abcdef";
  // Fills from the right, lowest four bits first, and keeps leading zeros: 31 becomes
  // 000000000000001f.
  for (int i = 15; i >= 0; --i, hash >>= 4) buf[i] = kDigits[hash & 15];
  return std::string(buf, 16);
}

std::optional<uint64_t> ParseHashText(const std::string& text) {
  uint64_t v = 0;
  if (text.size() != 16) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + 16, v, 16);
  // Parsing must use up all 16 characters, so a "0x" prefix, a sign or a space is refused. Sixteen
  // hex digits always fit in 64 bits.
  if (ec != std::errc() || end != text.data() + 16) return std::nullopt;
  return v;
}

engine::LocalClock::TimePoint ClockAfter(const RecordingHeader& header, long long frame,
                                         double elapsed) {
  using std::chrono::duration_cast;
  using Ticks = std::chrono::system_clock::duration;
  // The header stores nanoseconds, converted here to the system clock's own tick. With a dt of
  // 0.02, frame 150 is 3 seconds after the start, whatever `elapsed` says.
  engine::LocalClock::TimePoint start(
      duration_cast<Ticks>(std::chrono::nanoseconds(header.clockStart)));
  // As the scenario runner moves its clock: frame * dt, not a sum, for fixed frame times.
  double seconds = header.dt ? static_cast<double>(frame) * *header.dt : elapsed;
  return start + duration_cast<Ticks>(std::chrono::duration<double>(seconds));
}

uint64_t Recording::SceneHash(const std::string& scene) {
  std::ifstream in(scene, std::ios::binary);
  // 0 stands for a scene that can't be opened. Otherwise the raw bytes are hashed, so even a
  // change of white space gives another hash.
  if (!in) return 0;
  std::stringstream text;
  text << in.rdbuf();
  return engine::StateHash::OfBytes(text.str());
}

std::optional<Recording> Recording::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    std::vector<std::string_view> lines = Lines(text);
    if (lines.empty()) throw RecordingError(path + ": empty: not a marchline recording");
    // Comes before CheckEnd so that a file of another kind is called that, not truncated.
    json header = ReadFormat(lines[0], path);
    CheckEnd(lines, text.back() == '\n', path);
    Recording r;
    r.header = ReadHeader(header, path + ": line 1");
    r.frames.reserve(lines.size() - 2);
    for (size_t i = 1; i + 1 < lines.size(); ++i)
      r.frames.push_back(ReadFrame(lines[i], path + ": line " + std::to_string(i + 1)));
    return r;
  } catch (const json::exception& e) {
    error = path + ": corrupt: " + e.what();
  } catch (const RecordingError& e) {
    error = e.what();
  }
  return std::nullopt;
}

// ---- writing ----

bool RecordingWriter::Open(const std::string& path, const RecordingHeader& header,
                           std::string& error) {
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error = "cannot write the recording " + path;
    return false;
  }
  path_ = path;
  // Reset before the header is written, since the header is the first line folded into the
  // checksum.
  checksum_ = 0;
  frames_ = 0;
  Line(HeaderJson(header).dump());
  return true;
}

void RecordingWriter::Frame(const RecordedFrame& frame) {
  std::string line = "[" + FloatText(frame.dt) + ",\"" + HashText(frame.hash) + "\"";
  for (const RecordedEvent& e : frame.events) AppendEvent(line, e);
  line += ']';
  Line(line);
  // Flushing at frames 60, 120 and so on keeps most of a session on disk if the program dies,
  // though Load refuses such a file for want of an end line. A failed write is not reported here;
  // the stream remembers it until Finish.
  if (++frames_ % kFlushEvery == 0) file_.flush();
}

bool RecordingWriter::Finish(std::string& error) {
  // With no file open there is nothing to finish, so a second call succeeds without writing
  // another end line.
  if (!file_.is_open()) return true;
  // Written directly, not through Line, so that the checksum leaves out its own line.
  file_ << json{{"end", frames_}, {"checksum", HashText(checksum_)}}.dump() << '\n';
  file_.close();
  // Tested after closing because the last buffered bytes may fail only then. Earlier write errors
  // show here too.
  if (file_) return true;
  error = "cannot write the recording " + path_;
  return false;
}

void RecordingWriter::Line(const std::string& line) {
  // Folded without the newline, as Lines strips it when reading. `line` must not contain one
  // itself.
  checksum_ = Fold(checksum_, line);
  file_ << line << '\n';
}

}  // namespace marchline
