#pragma once

#include <cstdint>
#include <string>

class LevelContent;

/// Builds level `level` headless with `seed` and describes what the road builder placed, as JSON.
/// Uses whatever progress store is installed (callers install an in-memory one).
std::string dumpLevel(const LevelContent& content, int level, std::uint64_t seed);
