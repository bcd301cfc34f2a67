#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The 64-bit binary date-time form: 100-nanosecond ticks of the UTC moment since 0001-01-01 00:00:00 in
/// the low 62 bits, with the top bit set to mark a local time. Stored as signed decimal text.
namespace engine::binary_date_time {

using Clock = std::chrono::system_clock;

/// Ticks of 100 ns between 0001-01-01 00:00:00 UTC and `moment`.
std::int64_t ticks(Clock::time_point moment);
/// `moment` in binary form, marked as a local time (so the value is negative).
std::int64_t encode(Clock::time_point moment);
/// `moment` in binary form as signed decimal text.
std::string toText(Clock::time_point moment);
/// The binary value in `text`, which must be a whole signed decimal integer and nothing else.
std::optional<std::int64_t> parse(std::string_view text);
/// The ticks of a binary value, with the kind bits removed.
std::int64_t ticksOf(std::int64_t binary);
/// The moment of a binary value, or nothing if the clock cannot represent it.
std::optional<Clock::time_point> decode(std::int64_t binary);
/// Hours from the moment in `text` to `now`; nothing if the text does not parse.
std::optional<double> hoursSince(std::string_view text, Clock::time_point now);

} // namespace engine::binary_date_time
