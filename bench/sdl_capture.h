#pragma once

#include <SDL2/SDL.h>
#include <vector>

namespace bench {

/// One draw call the engine made, with the texture tint and blend mode in force at the time.
struct DrawCommand {
    enum class Kind { Copy, CopyEx, Geometry };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    bool hasCentre = false;
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
};

/// Starts recording the sprite draw calls made through SDL (the bench binary interposes them).
void startCapture();
/// Stops recording and hands over what was drawn since startCapture().
std::vector<DrawCommand> stopCapture();
/// Draws the recorded list with plain SDL calls, straight into SDL: the floor of a frame.
void replay(SDL_Renderer* renderer, const std::vector<DrawCommand>& commands);

} // namespace bench
