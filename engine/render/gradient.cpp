/*
 * Evaluates a gradient as two separate tracks of keys, one for colour and one for alpha. The
 * constructor sorts both by time and gives an empty one a default key, and evaluate relies on that
 * order when it searches them.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key, class Value, class Get> Value sample(const std::vector<Key>& keys, float t, Get get) {
    if (keys.empty()) {
        return Value{};
    }
    if (t <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key not before t closes the segment: between keys at 0 and 0.5, t = 0.2 blends
        // by 0.4.
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            return lerp(get(a), get(b), span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return get(keys.back());
}

} // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // A stable sort keeps keys of equal time in the given order, which makes a hard step there.
    std::stable_sort(colors_.begin(), colors_.end(), byTime);
    std::stable_sort(alphas_.begin(), alphas_.end(), byTime);
    if (colors_.empty()) {
        colors_.push_back({Color{}, 0});
    }
    if (alphas_.empty()) {
        alphas_.push_back({1, 0});
    }
}

Gradient Gradient::between(Color from, Color to) {
    return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

Color Gradient::evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Color c = sample<ColorKey, Color>(colors_, t, [](const ColorKey& k) { return k.color; });
    // Replaces the alpha that came from blending the colour keys.
    c.a = sample<AlphaKey, float>(alphas_, t, [](const AlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace engine
