/*
 * Runs one demo frame, step then present, and in a window sleeps off what is left of 16 ms.
 */
#include "app/demo_frame.h"

#include "engine/core/world.h"
#include "engine/platform_sdl/sdl_app.h"

#include <SDL2/SDL.h>

void stepDemoFrame(engine::SdlApp& app, engine::World& world) {
    const Uint64 begin = SDL_GetTicks64();
    world.step(1.0f / 60);
    app.present();
    if (!app.headless()) {
        const Uint64 spent = SDL_GetTicks64() - begin;
        // Keeps the unsigned subtraction from wrapping after a slow frame; 5 ms spent leaves 11 to
        // wait.
        if (spent < 16) {
            SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
}
