#include "engine/core/random.h"

namespace engine {

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire-style rejection keeps draws unbiased and identical across standard libraries.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    const std::uint64_t bits = engine_() % ((1u << 24) + 1);
    const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

} // namespace engine
