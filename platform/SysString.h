#pragma once

#include <optional>

/// Writes the current moment to "sysString" as binary date-time text.
void WriteSysStringNow();

/// Hours since the moment in "sysString"; nothing if it is empty or does not parse.
std::optional<double> HoursSinceSysString();
