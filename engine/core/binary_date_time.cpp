/*
 * Turns clock moments into tick counts by rounding down to 100 ns and moving the epoch from 1970
 * to year 1, then packs the count with a flag in bit 63. On the way back, parse checks only the
 * text and ticksOf masks the flag off before decode or hoursSince uses the count. Only decode
 * checks the clock's range, so hoursSince also works for moments the clock cannot hold.
 */
#include "engine/core/binary_date_time.h"

#include <charconv>
#include <limits>

namespace engine::binary_date_time {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t unixEpochTicks = 621'355'968'000'000'000;
constexpr std::uint64_t localKind = std::uint64_t{1} << 63;
constexpr std::uint64_t ticksMask = (std::uint64_t{1} << 62) - 1;
constexpr double ticksPerHour = 36'000'000'000.0;

} // namespace

std::int64_t ticks(Clock::time_point moment) {
    // Floor, not truncation: 50 ns before 1970 gives -1 tick, not 0, so order is kept across the
    // epoch.
    return std::chrono::floor<Ticks>(moment.time_since_epoch()).count() + unixEpochTicks;
}

std::int64_t encode(Clock::time_point moment) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks(moment)) | localKind);
}

std::string toText(Clock::time_point moment) {
    return std::to_string(encode(moment));
}

std::optional<std::int64_t> parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first unusable character, so "12x" yields 12 but fails the end check.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::int64_t ticksOf(std::int64_t binary) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) & ticksMask);
}

std::optional<Clock::time_point> decode(std::int64_t binary) {
    const Ticks sinceUnix(ticksOf(binary) - unixEpochTicks);
    using Limits = std::numeric_limits<Clock::rep>;
    // Flooring the minimum can land below it, so one tick is added; otherwise the cast back to
    // clock units could overflow.
    const auto lowest = std::chrono::floor<Ticks>(Clock::duration(Limits::min())) + Ticks(1);
    const auto highest = std::chrono::floor<Ticks>(Clock::duration(Limits::max()));
    if (sinceUnix < lowest || sinceUnix > highest) {
        return std::nullopt;
    }
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceUnix));
}

std::optional<double> hoursSince(std::string_view text, Clock::time_point now) {
    const auto binary = parse(text);
    if (!binary) {
        return std::nullopt;
    }
    return static_cast<double>(ticks(now) - ticksOf(*binary)) / ticksPerHour;
}

} // namespace engine::binary_date_time
