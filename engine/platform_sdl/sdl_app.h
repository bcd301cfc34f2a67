#pragma once

#include "engine/render/geometry.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class World;

/// The SDL shell of a front end: a resizable, high-DPI aware window with its renderer, or, without a
/// display (or when asked), an offscreen surface drawn by the software renderer. It turns window and
/// input events into the World's Input, back key and application pause and focus moments.
class SdlApp {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Curbside";
        /// Draw offscreen even when a display is there.
        bool headless = false;
        /// Use the software renderer in a window too (pixel-exact output).
        bool softwareRenderer = false;
    };

    /// Opens the window or the offscreen target; null (with a log line) when SDL fails altogether.
    static std::unique_ptr<SdlApp> open(const Options& options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// Drawing size in pixels.
    Vec2 outputSize() const;

    /// Hands pending events to the World (its Input system, when installed). False once the user
    /// closed the window.
    bool pumpEvents(World& world);
    /// Shows the frame drawn (nothing offscreen).
    void present();

private:
    SdlApp() = default;
    Vec2 toPixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInit_ = false;
};

} // namespace engine
