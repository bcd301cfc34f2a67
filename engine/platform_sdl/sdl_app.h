#pragma once

#include "engine/render/geometry.h"
#include "engine/services/player_config.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class World;

/// A 1080x1920 window's pixels: a larger window draws a frame of this many and stretches it, so that its
/// art, memory and frame time stay those of such a window.
constexpr int kMaxDrawPixels = 1080 * 1920;
/// The drawing size for an output of `width` x `height` pixels: the same shape, at most `kMaxDrawPixels`.
Vec2 cappedDrawingSize(int width, int height);

/// The SDL shell of a front end: a resizable, high-DPI aware window with its renderer, or, without a
/// display (or when asked), an offscreen surface drawn by the software renderer. It turns window and
/// input events into the World's Input, back key and application pause and focus moments.
///
/// Keys: Escape is back (not in a browser page, where Escape and back are the browser's), Space held is a
/// touch held at the screen centre (so is a game controller's A button), P pauses and resumes, M mutes and
/// unmutes the World's AudioSystem, F11 toggles fullscreen, F1 toggles the debug overlay flag that the front
/// end reads.
class SdlApp {
public:
    struct Options {
        /// Window size; the player config's size wins when it has one, unless `sizeWins`.
        int width = 540;
        int height = 960;
        /// The size above was asked for (on the command line) and wins over the config's.
        bool sizeWins = false;
        std::string title = "Curbside";
        /// Draw offscreen even when a display is there.
        bool headless = false;
        /// Use the software renderer in a window too (pixel-exact output).
        bool softwareRenderer = false;
        /// The player config file: the window opens with its size, position and fullscreen, and
        /// changes are written back when the app closes. Empty: none (offscreen never uses one).
        std::filesystem::path configFile;
        /// The debug overlay flag at start (F1 toggles it).
        bool debugOverlay = false;
    };

    /// Opens the window or the offscreen target; null (with a log line) when SDL fails altogether.
    static std::unique_ptr<SdlApp> open(const Options& options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// Drawing size in pixels: a window's, or in a window of more pixels than a 1080x1920 one, a
    /// frame of that many, shown stretched over the window.
    Vec2 outputSize() const;
    /// Destroys the window's renderer, with every texture made for it, and creates a new one (after a
    /// lost graphics context came back). False, with a log line, when none could be made.
    bool reopenRenderer();

    /// Hands pending events to the World (its Input system, when installed). False once the user
    /// closed the window.
    bool pumpEvents(World& world);
    /// Shows the frame drawn (nothing offscreen).
    void present();
    /// Waits up to `seconds` for the next event, returning as soon as one is there (it stays queued for
    /// `pumpEvents`).
    void waitForEvents(double seconds) const;
    /// True once after the window was shown, uncovered, restored or resized: what it showed is gone and
    /// the next frame must be drawn whole.
    bool takeExposed();

    /// True between a P press and the next (or while minimised or hidden): the loop should not step the
    /// World.
    bool paused() const { return keyPaused_ || minimised_; }
    /// True between a P press and the next: the front end shows that the game is paused.
    bool keyPaused() const { return keyPaused_; }
    /// What the M key does; without one it mutes and unmutes the World's audio.
    std::function<void(World&)> onMuteKey;
    /// True between an F1 press and the next: the front end shows its debug overlay.
    bool debugOverlay() const { return debugOverlay_; }
    /// The player config as loaded and as the window changed it since (defaults without a file).
    const PlayerConfig& config() const { return config_; }
    /// Switches between a window and desktop fullscreen.
    void toggleFullscreen();
    /// Writes the player config file now (also done on close); false when it could not be written.
    bool saveConfig();

private:
    SdlApp() = default;
    /// Window coordinates to pixels of the game's column.
    Vec2 toPixels(float x, float y) const;
    /// Output pixels to pixels of the part of the output the World's renderer draws on.
    static Vec2 toColumn(const World& world, Vec2 pixels);
    Vec2 columnCentre(const World& world) const;
    void handleKey(World& world, const SDL_Event& e);
    void handleWindowEvent(World& world, const SDL_Event& e);
    void rememberWindowPlacement();
    /// Draws into a frame of at most `kMaxDrawPixels` when the window has more, else into the window.
    void fitDrawingSize();
    /// Fullscreen without a window manager: the borderless window covers its display, or goes back to
    /// the remembered placement.
    void coverDisplay(bool cover);
    /// Minimised or hidden (`out`), or back: the pause moment, unless P paused the game already.
    void setOutOfSight(World& world, bool out);
    bool createRenderer();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr; // the capped frame drawn into, when the window is larger
    bool softwareRenderer_ = false;
    bool videoInit_ = false;
    bool controllerInit_ = false;
    std::vector<_SDL_GameController*> controllers_;
    std::filesystem::path configFile_;
    PlayerConfig config_;
    PlayerConfig savedConfig_; // what the file holds, to skip needless writes
    bool keyPaused_ = false;
    bool debugOverlay_ = false;
    bool minimised_ = false; // or hidden
    bool exposed_ = true;
    bool coveringDisplay_ = false;
};

} // namespace engine
