#pragma once

#include "engine/core/world.h"
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <memory>

namespace engine::test {

/// A World drawn by the software renderer into an offscreen surface of the given size.
class Offscreen {
public:
    Offscreen(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          target_(SDL_CreateSoftwareRenderer(surface_)),
          renderer_(&world.addSystem<Renderer>(world, target_)) {}
    ~Offscreen() {
        SDL_DestroyRenderer(target_);
        SDL_FreeSurface(surface_);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    /// Draws a frame and reads it back.
    FrameImage frame() {
        renderer_->draw();
        return renderer_->readPixels();
    }
    Renderer& renderer() { return *renderer_; }

    World world;

private:
    SDL_Surface* surface_;
    SDL_Renderer* target_;
    Renderer* renderer_;
};

} // namespace engine::test
