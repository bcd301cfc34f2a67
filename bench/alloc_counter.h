#pragma once

#include <cstdint>

namespace bench {

/// Number of operator new calls in this process so far (the bench binary replaces operator new).
std::uint64_t allocationCount();

} // namespace bench
