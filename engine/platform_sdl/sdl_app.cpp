/*
 * Runs the SDL side of the engine: opens a window or falls back to an offscreen surface, feeds
 * events to the World and shows finished frames. `open` decides which of the two exists, and a
 * null `window_` marks the offscreen case from then on. `pumpEvents` drains the queue, converts
 * positions to column pixels and passes keys and window events on, which may change the pause
 * flags, the fullscreen state and the player config. A very large window is drawn through
 * `frame_`, which stays the render target between calls to `present`.
 */
#include "engine/platform_sdl/sdl_app.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#ifdef CURBSIDE_WEB
#include "engine/web/web_bindings.h"
#endif

namespace engine {
namespace {

// An environment variable that is set but empty counts as no display. When neither names one,
// `open` does not try a window at all.
bool displayPresent() {
#ifdef CURBSIDE_WEB
    return curbside_in_page() != 0;
#else
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
#endif
}

/// Whether a window manager that honours fullscreen requests runs: on X, the check window of the root
/// (EWMH). True where it cannot be told (Wayland, the page).
bool windowManagerRuns([[maybe_unused]] SDL_Window* window) {
#if defined(CURBSIDE_WEB) || !defined(SDL_VIDEO_DRIVER_X11)
    return true;
#else
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know which layout the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    // The last argument asks only for an existing atom. If no program has ever created it on this
    // X server, no EWMH window manager has run, and the answer is no.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    // Xlib allocates the property's data, and it has to be released even when the type or count
    // did not match.
    if (data) {
        XFree(data);
    }
    return found;
#endif
}

// The hint must be set before the subsystem starts, because SDL picks its driver then. A second
// call with another name simply tries again.
bool initVideo(const char* driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

std::unique_ptr<SdlApp> SdlApp::open(const Options& options) {
    // The constructor is private, so `make_unique` cannot reach it. From here on each early return
    // lets the destructor release what has been set so far.
    std::unique_ptr<SdlApp> app(new SdlApp());
    app->debugOverlay_ = options.debugOverlay;
    int w = std::max(1, options.width), h = std::max(1, options.height);
    if (!options.headless && displayPresent() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        app->videoInit_ = true;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!options.configFile.empty()) {
            app->configFile_ = options.configFile;
            app->config_ = PlayerConfig::load(options.configFile);
            // Kept as the comparison copy, so that `saveConfig` writes only if something changes
            // after loading.
            app->savedConfig_ = app->config_;
            if (!options.sizeWins) {
                w = app->config_.windowWidth;
                h = app->config_.windowHeight;
            }
            if (app->config_.windowX && app->config_.windowY) {
                x = *app->config_.windowX;
                y = *app->config_.windowY;
            }
        }
        app->window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, windowFlags);
        if (app->window_) {
            // A failure here is not fatal: the window works without controllers. Those already
            // plugged in are announced as added events, so `pumpEvents` opens them as well.
            app->controllerInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            app->softwareRenderer_ = options.softwareRenderer;
            if (app->createRenderer()) {
                // Opened as a window first: how it goes fullscreen depends on the window manager.
                if (app->config_.fullscreen) {
                    // Cleared first because `toggleFullscreen` sets it again only if the switch
                    // works. The toggle also records the window's placement, which is needed to
                    // return from fullscreen.
                    app->config_.fullscreen = false;
                    app->toggleFullscreen();
                }
                return app;
            }
            SDL_DestroyWindow(app->window_);
            // `headless` and the drawing methods test this pointer, so it must be null before
            // going on offscreen.
            app->window_ = nullptr;
        }
        // Without a path `saveConfig` does nothing, so an offscreen run leaves the player's file
        // as it is.
        app->configFile_.clear();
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

// Falls back to the software renderer when the first choice fails. The drawing size is fitted here
// because a capped frame is a texture of this renderer and has to be made anew with each one.
bool SdlApp::createRenderer() {
    const Uint32 flags =
        softwareRenderer_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_) {
        fitDrawingSize();
    }
    return renderer_ != nullptr;
}

// Offscreen there is nothing to recreate, so it only reports whether a renderer exists. If
// creation fails, `renderer_` is left null and the destructor will not destroy the old one twice.
bool SdlApp::reopenRenderer() {
    if (!window_) {
        return renderer_ != nullptr;
    }
    frame_ = nullptr; // the renderer's textures go with it
    SDL_DestroyRenderer(renderer_);
    if (!createRenderer()) {
        log::error(std::string("sdl: cannot create the renderer again: ") + SDL_GetError());
        return false;
    }
    return true;
}

// The order matters: controllers close before their subsystem quits, the texture goes before its
// renderer, and the renderer before the surface or window it draws on. The two init flags keep the
// calls to quit balanced with successful starts.
SdlApp::~SdlApp() {
    saveConfig();
    for (auto* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (controllerInit_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (frame_) {
        SDL_DestroyTexture(frame_);
    }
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

// SDL reports the size of the current render target, so while `frame_` is the target this is the
// frame's size and not the window's.
Vec2 SdlApp::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Mouse events come in window units, which differ from drawing pixels on a high-DPI display or
// with a capped frame. In a 540-wide window with a 1080-wide output, x = 270 becomes 540.
Vec2 SdlApp::toPixels(float x, float y) const {
    if (!window_) {
        return {x, y};
    }
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 out = outputSize();
    return {x * out.x / static_cast<float>(std::max(ww, 1)), y * out.y / static_cast<float>(std::max(wh, 1))};
}

// Without a Renderer the empty Rect has its corner at 0, 0 and the position passes through
// unchanged. With a column starting at x = 420, pixel 500 becomes 80.
Vec2 SdlApp::toColumn(const World& world, Vec2 pixels) {
    const Renderer* renderer = world.system<Renderer>();
    const Rect column = renderer ? renderer->column() : Rect{};
    return {pixels.x - column.x, pixels.y - column.y};
}

// Measured from the column's own corner, the same space as `toColumn`, so a 1080x1920 column gives
// (540, 960) wherever it lies.
Vec2 SdlApp::columnCentre(const World& world) const {
    const Renderer* renderer = world.system<Renderer>();
    const Vec2 size = renderer && renderer->column().width > 0
                          ? Vec2{renderer->column().width, renderer->column().height}
                          : outputSize();
    return size * 0.5f;
}

bool SdlApp::pumpEvents(World& world) {
    Input* input = world.system<Input>();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Only noted here: the events queued behind the quit are still handled before the
            // caller hears of it.
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies are dropped.
            if (input && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p =
                    toColumn(world, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                e.type == SDL_MOUSEBUTTONDOWN ? input->pressPointer(p) : input->releasePointer(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
                input->movePointer(toColumn(
                    world, toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (input) {
                // Finger positions are fractions of the window from 0 to 1, so they are scaled by
                // the output size directly instead of going through `toPixels`.
                const Vec2 size = outputSize();
                const Vec2 p = toColumn(world, {e.tfinger.x * size.x, e.tfinger.y * size.y});
                if (e.type == SDL_FINGERDOWN) {
                    // A further finger that lands while the pointer is held does not start a new
                    // press.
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
        case SDL_KEYUP:
            handleKey(world, e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (auto* controller = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_.push_back(controller);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal `which` is the instance id, whereas for an added device it is the
            // device index, so the open controllers are searched by instance id. Each match is
            // closed before its pointer leaves the list.
            std::erase_if(controllers_, [&](SDL_GameController* controller) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != e.cdevice.which) {
                    return false;
                }
                SDL_GameControllerClose(controller);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (input && e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    input->pressHoldButton(Input::HoldButton::ControllerA, columnCentre(world));
                } else {
                    input->releaseHoldButton(Input::HoldButton::ControllerA);
                }
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(world, e);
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

void SdlApp::handleKey(World& world, const SDL_Event& e) {
    // Key repeat is dropped, so that holding P, M, F1 or F11 toggles once.
    if (e.key.repeat) {
        return;
    }
    Input* input = world.system<Input>();
    const SDL_Keycode key = e.key.keysym.sym;
    if (e.type == SDL_KEYUP) {
        if (input && key == SDLK_SPACE) {
            input->releaseHoldButton(Input::HoldButton::Space);
        }
        return;
    }
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
#ifndef CURBSIDE_WEB
        // In a page both are the browser's: Escape leaves fullscreen, the back key goes back.
        if (input) {
            input->pressBackKey();
        }
#endif
        break;
    case SDLK_SPACE:
        if (input) {
            input->pressHoldButton(Input::HoldButton::Space, columnCentre(world));
        }
        break;
    case SDLK_p:
        keyPaused_ = !keyPaused_;
        // Out of sight the World is paused already, so only the flag changes; `setOutOfSight`
        // looks at it when the window returns.
        if (!minimised_) {
            world.sendApplicationPause(keyPaused_);
        }
        break;
    case SDLK_m:
        if (onMuteKey) {
            onMuteKey(world);
        } else if (auto* audio = world.system<AudioSystem>()) {
            audio->setMuted(!audio->muted());
        }
        break;
    case SDLK_F11:
        toggleFullscreen();
        break;
    case SDLK_F1:
        debugOverlay_ = !debugOverlay_;
        break;
    default:
        break;
    }
}

void SdlApp::handleWindowEvent(World& world, const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        world.sendApplicationFocus(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        world.sendApplicationFocus(false);
        break;
#ifndef CURBSIDE_WEB
    // A page's hidden tab is the page's to pause: the browser reports it as the window hidden too.
    case SDL_WINDOWEVENT_HIDDEN:
#endif
    case SDL_WINDOWEVENT_MINIMIZED:
        setOutOfSight(world, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        setOutOfSight(world, false);
        exposed_ = true;
        rememberWindowPlacement();
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        setOutOfSight(world, false);
        exposed_ = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        fitDrawingSize();
        exposed_ = true;
        rememberWindowPlacement();
        break;
    case SDL_WINDOWEVENT_MOVED:
        rememberWindowPlacement();
        break;
    default:
        break;
    }
}

// Several window events can report the same change, so repeats are ignored. Together with the P
// key it keeps the World paused while either reason holds: after P, minimise, P again and restore,
// the World gets one pause and, at the restore, one resume.
void SdlApp::setOutOfSight(World& world, bool out) {
    if (out == minimised_) {
        return;
    }
    minimised_ = out;
    if (!keyPaused_) {
        world.sendApplicationPause(out);
    }
}

// Reading clears the flag. It starts out true, so the first call asks for a whole frame.
bool SdlApp::takeExposed() {
    return std::exchange(exposed_, false);
}

void SdlApp::waitForEvents(double seconds) const {
    // Rounded up, so that the frame it waits for is due when it ends.
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    // A wait of 0.0101 seconds becomes 11 ms; zero or a negative time returns at once.
    if (ms > 0) {
        SDL_WaitEventTimeout(nullptr, ms);
    }
}

void SdlApp::rememberWindowPlacement() {
    // Fullscreen and maximised placements are the desktop's, not the player's window.
    if (!window_ || coveringDisplay_ ||
        (SDL_GetWindowFlags(window_) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    config_.windowX = x;
    config_.windowY = y;
    config_.windowWidth = std::max(1, w);
    config_.windowHeight = std::max(1, h);
}

void SdlApp::toggleFullscreen() {
    if (!window_) {
        return;
    }
    const bool full = coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        rememberWindowPlacement();
    }
    // With no window manager nothing resizes the window for SDL's fullscreen (which then draws for the
    // display's size into the small window): the window itself covers the display instead.
    if (coveringDisplay_ || (!full && !windowManagerRuns(window_))) {
        // A window that covers the display leaves by the same route, whatever window manager may
        // have started since.
        coverDisplay(!full);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        config_.fullscreen = !full;
    } else {
        log::warning(std::string("sdl: cannot switch fullscreen: ") + SDL_GetError());
    }
}

void SdlApp::coverDisplay(bool cover) {
    if (!cover) {
        coveringDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        // The size and position come from what `toggleFullscreen` recorded before covering.
        SDL_SetWindowSize(window_, config_.windowWidth, config_.windowHeight);
        SDL_SetWindowPosition(window_, config_.windowX.value_or(SDL_WINDOWPOS_CENTERED),
                              config_.windowY.value_or(SDL_WINDOWPOS_CENTERED));
        config_.fullscreen = false;
        return;
    }
    SDL_Rect bounds;
    // SDL gives a negative index when it cannot tell the display; the first one is used then.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
        log::warning(std::string("sdl: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // While this is set, `rememberWindowPlacement` ignores the move and size events caused below,
    // so the player's own placement survives.
    coveringDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    config_.fullscreen = true;
}

bool SdlApp::saveConfig() {
    if (configFile_.empty() || config_ == savedConfig_) {
        return true;
    }
    if (!config_.save(configFile_)) {
        return false;
    }
    // Updated only after a successful write, so a failed one is tried again at the next call.
    savedConfig_ = config_;
    return true;
}

Vec2 cappedDrawingSize(int width, int height) {
    // Multiplied as double, since the product of two large ints could overflow.
    const double pixels = static_cast<double>(width) * height;
    if (pixels <= kMaxDrawPixels) {
        return {static_cast<float>(width), static_cast<float>(height)};
    }
    // The square root spreads the reduction over both sides: 2160x3840 has four times the allowed
    // pixels, so the scale is 0.5 and the result 1080x1920.
    const double scale = std::sqrt(kMaxDrawPixels / pixels);
    return {static_cast<float>(std::max(1.0, std::floor(width * scale))),
            static_cast<float>(std::max(1.0, std::floor(height * scale)))};
}

void SdlApp::fitDrawingSize() {
    // The window must be the target first, or the size read below would be that of the old frame.
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Vec2 size = cappedDrawingSize(w, h);
    const int fw = static_cast<int>(size.x), fh = static_cast<int>(size.y);
    int have = 0, haveH = 0;
    if (frame_ &&
        (SDL_QueryTexture(frame_, nullptr, nullptr, &have, &haveH) != 0 || have != fw || haveH != fh)) {
        // A frame of another size, or one that can no longer be queried, is useless for the new
        // output.
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (fw == w && fh == h) {
        return;
    }
    if (!frame_ && SDL_RenderTargetSupported(renderer_)) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fw, fh);
        if (frame_) {
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
        } else {
            log::warning(std::string("sdl: cannot draw a smaller frame, drawing the whole window: ") +
                         SDL_GetError());
        }
    }
    if (frame_) {
        SDL_SetRenderTarget(renderer_, frame_);
    }
}

void SdlApp::present() {
    if (window_ && frame_) {
        // The frame can only be copied to the window while the window is the target. Afterwards
        // the frame becomes the target again, so that the next drawing lands in it.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, frame_);
    } else if (window_) {
        SDL_RenderPresent(renderer_);
    }
}

} // namespace engine
