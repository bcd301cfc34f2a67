/*
 * Keeps one process-wide surface size behind static accessors and works out which part of an
 * output is drawn on.
 */
#include "engine/render/screen.h"

#include <cmath>

namespace engine {
namespace {
int screenWidth = 540;
int screenHeight = 960;
} // namespace

int Screen::width() {
    return screenWidth;
}

int Screen::height() {
    return screenHeight;
}

void Screen::setSize(int width, int height) {
    // At least 1, so that aspect() cannot divide by zero.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

Rect Screen::portraitColumn(Vec2 size, float widestShape) {
    if (widestShape <= 0 || size.x <= size.y * widestShape) {
        return {0, 0, size.x, size.y};
    }
    // A 1920 x 1080 output with shape 0.75 gets an 810 pixel column starting at x 555.
    const float width = std::round(size.y * widestShape);
    return {std::round((size.x - width) / 2), 0, width, size.y};
}

float Screen::aspect() {
    return static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
}

} // namespace engine
