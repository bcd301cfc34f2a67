#pragma once

#include <string_view>

namespace engine {

/// Reads a whole text as a decimal number ("0.25", "-3", "1e2"), as std::from_chars does for floating
/// point (which the web toolchain's library lacks): no leading space or plus sign, no hexadecimal.
/// False, with `out` unchanged, for anything else.
bool parseDecimal(std::string_view text, double& out);

} // namespace engine
