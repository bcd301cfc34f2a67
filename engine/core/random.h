#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <utility>

namespace engine {

/// The one seedable random generator of a World, so that a run can be replayed from its seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void seed(std::uint64_t seed) { engine_.seed(seed); }

    /// Integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int range(int min, int max);
    /// Float in [min, max]: both ends included.
    float range(float min, float max);
    /// Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

    /// In-place shuffle: for each i, swap entry i with entry j drawn from [i, length).
    template <class T> void shuffle(std::span<T> items) {
        const int n = static_cast<int>(items.size());
        for (int i = 0; i < n; ++i) {
            int j = range(i, n);
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        }
    }

private:
    std::mt19937_64 engine_;
};

} // namespace engine
