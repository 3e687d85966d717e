#pragma once
// StoredDateTime: a date and time or a time span kept as text in the stored settings, as the
// decimal text of a signed 64-bit number. A date and time is stored as a local one: bits 0-61
// hold the moment in UTC as 100 ns ticks since 0001-01-01 00:00:00, bit 63 marks "local"
// (so the number is negative). Bit 62 alone marks UTC; neither bit: ticks of an unspecified
// kind, read as local wall-clock ticks. A span is its signed count of 100 ns ticks.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class StoredDateTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  /// 100 ns ticks.
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

  /// Ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

  /// Stores moment `value` under `key` as a local date and time.
  static void SetDateTime(const std::string& key, TimePoint value);
  /// The moment stored under `key`; `defaultValue` when absent or not a 64-bit decimal
  /// number (logged).
  static TimePoint GetDateTime(const std::string& key, TimePoint defaultValue);
  static void SetTimeSpan(const std::string& key, Ticks value);
  static Ticks GetTimeSpan(const std::string& key, Ticks defaultValue);

  /// The stored number of moment `value` as a local date and time.
  static int64_t ToBinary(TimePoint value);
  /// The moment of a stored number of any of the three kinds.
  static TimePoint FromBinary(int64_t binary);
  /// `days` added to the local wall-clock time of `moment` (the offset of the new wall time
  /// applies, as across a daylight-saving change).
  static TimePoint AddLocalDays(TimePoint moment, int days);

 private:
  static std::optional<int64_t> ReadNumber(const std::string& key);
};
