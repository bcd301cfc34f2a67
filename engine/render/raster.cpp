/*
 * Fills each fully clear pixel of an RGBA image with the average colour of its drawn side
 * neighbours, one pixel deep. Only pixels with nonzero alpha give colour and their bytes are never
 * written, so the scan order does not affect the result.
 */
#include "engine/render/raster.h"

#include <cstddef>

namespace engine {

void bleedIntoClear(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::vector<std::uint8_t> in = rgba;
    auto at = [width](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (in[at(x, y) + 3] != 0) {
                continue;
            }
            unsigned sum[3] = {0, 0, 0}, count = 0;
            constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : kSteps) {
                const int nx = x + step[0], ny = y + step[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height || in[at(nx, ny) + 3] == 0) {
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    sum[c] += in[at(nx, ny) + c];
                }
                ++count;
            }
            // Neighbours of 200 and 100 give 150. With no drawn neighbour the pixel keeps its
            // bytes and nothing is divided.
            for (int c = 0; count > 0 && c < 3; ++c) {
                rgba[at(x, y) + c] = static_cast<std::uint8_t>(sum[c] / count);
            }
        }
    }
}

} // namespace engine
