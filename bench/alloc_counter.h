#pragma once

#include <cstdint>

namespace bench {

/// Number of operator new calls in this process so far (the bench binary replaces operator new).
std::uint64_t allocationCount();

/// Prints the call stack of each of the next `count` C++ allocations to stderr, to find where a loop
/// allocates (names from the binary's exported symbols; pipe through c++filt).
void traceAllocations(int count);

} // namespace bench
