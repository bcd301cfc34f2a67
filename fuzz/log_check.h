#pragma once

#include "engine/core/log.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

/// Sends log lines to a check instead of stderr: a line with a raw control character, or longer than
/// any sanitized echo can make it, aborts the run as a finding.
inline void checkLogLines() {
    engine::log::setSink([](engine::log::Level, std::string_view line) {
        if (line.size() > 2048) {
            std::abort();
        }
        for (const char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                std::abort();
            }
        }
    });
    engine::log::setLevel(engine::log::Level::Debug);
}

} // namespace fuzz
