#pragma once

#include "engine/core/math.h"

#include <vector>

namespace engine {

/// A colour that varies over a parameter from 0 to 1: colour keys and alpha keys, blended linearly.
class Gradient {
public:
    struct ColorKey {
        Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    /// White and opaque everywhere.
    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    /// From `from` at 0 to `to` at 1, colour and alpha.
    static Gradient between(Color from, Color to);

    /// The colour at `t`, clamped to [0, 1].
    Color evaluate(float t) const;

    const std::vector<ColorKey>& colorKeys() const { return colors_; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphas_; }

private:
    std::vector<ColorKey> colors_{{Color{}, 0}};
    std::vector<AlphaKey> alphas_{{1, 0}};
};

} // namespace engine
