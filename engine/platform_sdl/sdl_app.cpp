#include "engine/platform_sdl/sdl_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

#include <SDL2/SDL.h>
#include <cstdlib>

namespace engine {
namespace {

bool displayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool initVideo(const char* driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

std::unique_ptr<SdlApp> SdlApp::open(const Options& options) {
    std::unique_ptr<SdlApp> app(new SdlApp());
    const int w = std::max(1, options.width), h = std::max(1, options.height);
    if (!options.headless && displayPresent() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        app->videoInit_ = true;
        app->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (app->window_) {
            const Uint32 flags = options.softwareRenderer
                                     ? SDL_RENDERER_SOFTWARE
                                     : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
            app->renderer_ = SDL_CreateRenderer(app->window_, -1, flags);
            if (!app->renderer_) {
                app->renderer_ = SDL_CreateRenderer(app->window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (app->renderer_) {
                return app;
            }
            SDL_DestroyWindow(app->window_);
            app->window_ = nullptr;
        }
        log::warning(std::string("sdl: no window (") + SDL_GetError() + "), drawing offscreen");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        app->videoInit_ = false;
    }
    // Offscreen: the event queue comes from the offscreen (or dummy) driver, pixels from the software
    // renderer.
    app->videoInit_ = initVideo("offscreen") || initVideo("dummy");
    app->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    app->renderer_ = app->surface_ ? SDL_CreateSoftwareRenderer(app->surface_) : nullptr;
    if (!app->renderer_) {
        log::error(std::string("sdl: cannot create an offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    return app;
}

SdlApp::~SdlApp() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Vec2 SdlApp::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlApp::toPixels(float x, float y) const {
    if (!window_) {
        return {x, y};
    }
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 out = outputSize();
    return {x * out.x / static_cast<float>(std::max(ww, 1)), y * out.y / static_cast<float>(std::max(wh, 1))};
}

bool SdlApp::pumpEvents(World& world) {
    Input* input = world.system<Input>();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies are dropped.
            if (input && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                e.type == SDL_MOUSEBUTTONDOWN ? input->pressPointer(p) : input->releasePointer(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
                input->movePointer(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (input) {
                const Vec2 size = outputSize();
                const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
                if (e.type == SDL_FINGERDOWN) {
                    if (!input->pointerHeld()) {
                        input->pressPointer(p);
                    }
                } else if (e.type == SDL_FINGERMOTION) {
                    input->movePointer(p);
                } else {
                    input->releasePointer(p);
                }
            }
            break;
        case SDL_KEYDOWN:
            if (input && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                input->pressBackKey();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                world.sendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                world.sendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                world.sendApplicationPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                world.sendApplicationPause(false);
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            world.sendApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.sendApplicationPause(false);
            break;
        default:
            break;
        }
    }
    return open;
}

void SdlApp::present() {
    if (window_) {
        SDL_RenderPresent(renderer_);
    }
}

} // namespace engine
