/*
 * Converts moments and spans to signed 64-bit numbers and keeps them as decimal text in
 * PlayerPrefs. Writers go through ToBinary or the raw tick count. Both getters go through
 * ReadNumber, which turns an absent or malformed entry into nullopt, so the caller's default is
 * returned.
 */
#include "services/StoredDateTime.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/PlayerPrefs.h"

namespace {
constexpr uint64_t kLocalBit = 1ULL << 63;
constexpr uint64_t kUtcBit = 1ULL << 62;
constexpr uint64_t kTicksMask = kUtcBit - 1;

int64_t TicksSinceYearOne(StoredDateTime::TimePoint t) {
  return std::chrono::duration_cast<StoredDateTime::Ticks>(t.time_since_epoch()).count() +
         StoredDateTime::kUnixEpochTicks;
}

StoredDateTime::TimePoint FromTicksSinceYearOne(int64_t ticks) {
  return StoredDateTime::TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      StoredDateTime::Ticks(ticks - StoredDateTime::kUnixEpochTicks)));
}

std::chrono::seconds OffsetAt(StoredDateTime::TimePoint t) {
  return engine::Application::clock().UtcOffset(t);
}
}  // namespace

int64_t StoredDateTime::ToBinary(TimePoint value) {
  // Masking keeps the ticks out of the two kind bits. 1970-01-01 gives 621355968000000000 and,
  // with bit 63 set, is stored as -8602016068854775808.
  auto ticks = static_cast<uint64_t>(TicksSinceYearOne(value)) & kTicksMask;
  return static_cast<int64_t>(ticks | kLocalBit);
}

StoredDateTime::TimePoint StoredDateTime::FromBinary(int64_t binary) {
  auto bits = static_cast<uint64_t>(binary);
  auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // Either kind bit means the ticks are already UTC, so no offset is applied.
  if (bits & (kLocalBit | kUtcBit)) return FromTicksSinceYearOne(ticks);
  // Unspecified kind: wall-clock ticks, taken as local time.
  TimePoint wall = FromTicksSinceYearOne(ticks);
  return wall - OffsetAt(wall);
}

StoredDateTime::TimePoint StoredDateTime::AddLocalDays(TimePoint moment, int days) {
  TimePoint wall = moment + OffsetAt(moment) + std::chrono::hours(24 * days);
  // The offset must be that of the new day, which needs a UTC moment to look up, so the old offset
  // gives a first guess. From 12:00 at +1 into a day at +2, the guess is 11:00 UTC and the result
  // 10:00 UTC, again 12:00 local.
  TimePoint guess = wall - OffsetAt(moment);
  return wall - OffsetAt(guess);
}

void StoredDateTime::SetDateTime(const std::string& key, TimePoint value) {
  engine::PlayerPrefs::SetString(key, std::to_string(ToBinary(value)));
}

StoredDateTime::TimePoint StoredDateTime::GetDateTime(const std::string& key,
                                                      TimePoint defaultValue) {
  auto number = ReadNumber(key);
  return number ? FromBinary(*number) : defaultValue;
}

void StoredDateTime::SetTimeSpan(const std::string& key, Ticks value) {
  engine::PlayerPrefs::SetString(key, std::to_string(value.count()));
}

StoredDateTime::Ticks StoredDateTime::GetTimeSpan(const std::string& key, Ticks defaultValue) {
  auto number = ReadNumber(key);
  return number ? Ticks(*number) : defaultValue;
}

std::optional<int64_t> StoredDateTime::ReadNumber(const std::string& key) {
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  const std::string text = engine::PlayerPrefs::GetString(key);
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so ptr must reach the end: "12x" is
  // refused, as is a number too large for 64 bits.
  if (ec != std::errc() || ptr != end || text.empty()) {
    engine::Log::Warn("stored \"{}\" is not a 64-bit decimal number (\"{}\"); using the default",
                      key, text);
    return std::nullopt;
  }
  return value;
}
