/*
 * Builds the validators that Cli.cpp attaches to its options. Each follows CLI11's convention: an
 * empty result accepts the text, and a non-empty one is the refusal shown to the user. None of
 * them changes the text it is given.
 */
#include "app/CliChecks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace marchline::cli {

namespace {
/// The value as the refusal quotes it: short, whatever was typed.
std::string Quoted(const std::string& text) {
  // Text of 24 characters is quoted whole; at 25 it is cut to its first 20 and dots.
  return text.size() <= 24 ? "\"" + text + "\"" : "\"" + text.substr(0, 20) + "...\"";
}

// Both tests are needed: "12x" reads as 12 without an error but stops before the end, while a
// number too large for T sets the error.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end;
}
}  // namespace

CLI::Validator WholeNumber(long long least) {
  return CLI::Validator(
      [least](std::string& text) -> std::string {
        long long v = 0;
        if (ParseWhole(text, v) && v >= least) return "";
        return "expected a whole number of " + std::to_string(least) + " or more, got " +
               Quoted(text);
      },
      "");
}

CLI::Validator Seconds(double least, double most) {
  return CLI::Validator(
      [least, most](std::string& text) -> std::string {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [at, ec] = std::from_chars(text.data(), end, v);
        // from_chars reads "inf" and "nan" as valid numbers, so isfinite has to turn them away.
        if (ec == std::errc() && at == end && std::isfinite(v) && v >= least &&
            (most == 0 || v <= most))
          return "";
        std::string range = most == 0 ? "of at least " + CLI::detail::to_string(least)
                                      : "from " + CLI::detail::to_string(least) + " to " +
                                            CLI::detail::to_string(most);
        return "expected a number of seconds " + range + ", got " + Quoted(text);
      },
      "");
}

CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t v = 0;
        // 18446744073709551616, one past the largest seed, overflows in ParseWhole and is refused.
        if (!text.empty() && text[0] != '-' && text[0] != '+' && ParseWhole(text, v)) return "";
        return "expected a whole number from 0 to 18446744073709551615, got " + Quoted(text);
      },
      "");
}

CLI::Validator Folder() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Whether the folder exists is not checked here.
        return text.empty() ? "expected a folder, got an empty name" : "";
      },
      "");
}

}  // namespace marchline::cli
