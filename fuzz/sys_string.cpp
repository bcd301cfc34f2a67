// The "sysString" date-time text: parse accepts exactly a whole signed decimal 64-bit integer, hours
// are finite, and a moment that decodes encodes back to the same ticks.
#include "engine/core/binary_date_time.h"
#include "engine/store/pref_store.h"
#include "platform/SysString.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// The value of `text` if it is an optional '-' and 1 or more digits that fit in 64 bits.
std::optional<std::int64_t> wholeInteger(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty()) {
        return std::nullopt;
    }
    __int128 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > (static_cast<__int128>(1) << 63)) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT64_MAX || value < INT64_MIN) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace bdt = engine::binary_date_time;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = bdt::parse(text);
    if (parsed != wholeInteger(text)) {
        std::abort();
    }
    const auto now = bdt::Clock::now();
    const auto hours = bdt::hoursSince(text, now);
    if (hours.has_value() != parsed.has_value() || (hours && !std::isfinite(*hours))) {
        std::abort();
    }
    if (parsed) {
        if (const auto moment = bdt::decode(*parsed);
            moment && bdt::ticksOf(bdt::encode(*moment)) != bdt::ticksOf(*parsed)) {
            std::abort();
        }
    }
    engine::prefs().setString("sysString", text);
    if (HoursSinceSysString().has_value() != parsed.has_value()) {
        std::abort();
    }
    return 0;
}
