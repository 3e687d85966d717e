/*
 * Keeps the window's settings in a small JSON file. Load begins with the defaults and overwrites
 * those entries that pass their own check, while a file without the expected format tag is refused
 * whole. Save writes the same keys and tag that Load looks for, so a key changed in one must be
 * changed in the other.
 */
#include "app/window/WindowPrefs.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

namespace marchline {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFormat = "marchline-window/1";

template <class T, class Check>
void Read(const nlohmann::json& j, const char* key, T& value, Check ok) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) value = it->get<bool>();
  } else {
    // The range is checked as a double before conversion, so a width of 1e12 is refused instead of
    // overflowing an int. Within range a fraction is cut off: 540.5 becomes 540.
    if (it->is_number() && ok(it->get<double>())) value = it->get<T>();
  }
}
}  // namespace

WindowPrefs WindowPrefs::Load(const std::string& dataDir, std::string& warning) {
  WindowPrefs prefs;
  const fs::path file = fs::path(dataDir) / kFileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) return prefs;
  std::ifstream in(file);
  // The last argument turns exceptions off: malformed text gives a discarded value, which the
  // is_object test below rejects.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!in.good() && !in.eof()) {
    warning = file.string() + ": cannot be read; the window's settings are the defaults";
    return prefs;
  }
  if (!j.is_object() || j.value("format", "") != kFormat) {
    warning =
        file.string() + ": not a " + kFormat + " file; the window's settings are the defaults";
    return prefs;
  }
  auto any = [](double) { return true; };
  auto side = [](double v) { return v >= kMinSide && v <= kMaxSide; };
  Read(j, "volume", prefs.volume, [](double v) { return v >= 0 && v <= 1; });
  Read(j, "fullscreen", prefs.fullscreen, any);
  Read(j, "vsync", prefs.vsync, any);
  Read(j, "width", prefs.width, side);
  Read(j, "height", prefs.height, side);
  return prefs;
}

bool WindowPrefs::Save(const std::string& dataDir, std::string& error) const {
  std::error_code ec;
  // An error here is not examined, because a missing folder shows up when the temporary file
  // cannot be written.
  fs::create_directories(dataDir, ec);
  const fs::path file = fs::path(dataDir) / kFileName;
  const fs::path temp = fs::path(dataDir) / (std::string(kFileName) + ".new");
  nlohmann::json j = {{"format", kFormat}, {"volume", volume}, {"fullscreen", fullscreen},
                      {"vsync", vsync},    {"width", width},   {"height", height}};
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(1) << "\n";
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      // Closed first, since some platforms refuse to delete an open file.
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    // The message is built before the removal, which reuses ec and would replace the reason.
    error = "cannot replace " + file.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace marchline
