#include "engine/render/screen.h"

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
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

float Screen::aspect() {
    return static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
}

} // namespace engine
