// SVG art within the game's bounds: what the reader refuses it says why, it never accepts entity or
// document type declarations, more than 1 MiB or a size outside 1 to 16384 pixels, and what it accepts
// paints into a small surface. Log lines are checked for raw control characters.
#include "engine/render/raster.h"
#include "engine/render/sprite.h"
#include "fuzz/log_check.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool logChecked = (fuzz::checkLogLines(), true);
    (void)logChecked;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const engine::Sprite sprite = engine::Sprite::fromSvgData(text, &problem);
    if (!sprite) {
        if (problem.empty()) {
            std::abort();
        }
        return 0;
    }
    const bool declares =
        text.find("<!ENTITY") != std::string::npos || text.find("<!DOCTYPE") != std::string::npos;
    const engine::Vec2 pixels = sprite.pixelSize();
    if (declares || size > 1024 * 1024 ||
        !(pixels.x >= 1 && pixels.x <= 16384 && pixels.y >= 1 && pixels.y <= 16384)) {
        std::abort();
    }
    if (engine::rasterizeSprite(*sprite.source(), 64, 64).size() != 64u * 64u * 4u) {
        std::abort();
    }
    return 0;
}
