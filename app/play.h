#pragma once

#include "core/GameSetup.h"
#include "engine/render/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

struct CommandLine;
class AutoPlayer;
class DebugOverlay;
class FrameTimer;

namespace engine {
class NativeHost;
class PrefStore;
class SdlApp;
class World;
} // namespace engine

/// The game in a window, frame by frame: the desktop's loop and the page's main loop drive it.
class WindowedGame {
public:
    /// Loads the game data (a fault stops here, reported), opens the progress store (the bot's own when
    /// `botPlays`), installs `host` and loads the start-up scene. Null on a fault.
    static std::unique_ptr<WindowedGame> start(const CommandLine& options,
                                               std::unique_ptr<engine::SdlApp> app,
                                               std::unique_ptr<engine::NativeHost> host, bool botPlays);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    /// Hands events over, steps the world the fixed frames the real clock owes (at most four per unit
    /// of time scale, each after the --bot's look and `beforeStep`), and draws and shows the frame when
    /// it differs from the one shown. Returns the seconds left until the next frame is due (longer while
    /// paused, when only an event brings change), or a negative number once the player quit or the
    /// --frames ran out.
    double frame(const std::function<void()>& beforeStep = {});

    /// Makes the window's renderer again, and every texture as it is next drawn (the page's graphics
    /// context was lost and came back); false when no renderer could be made.
    bool reopenDrawing();

    /// True when the last frame was paused: nothing changes until an event comes.
    bool resting() const { return resting_; }
    /// True when the next frame wants to be shown on time to the fraction of a millisecond: not while
    /// the scene draws its small changes at a reduced rate.
    bool onTime() const;
    /// Writes the --frame-stats file, when one was asked for; false when it could not be written.
    bool writeFrameStats() const;
    /// Game seconds per real second (1 unless a page's bot plays faster).
    void setTimeScale(double scale) { timeScale_ = scale; }
    /// Whether the frame shows the crossed-out speaker while the sound switch is off (a page shows
    /// the switch on its own button instead).
    void setMuteMark(bool shown) { muteMark_ = shown; }

    engine::World& world() { return *world_; }
    engine::SdlApp& app() { return *app_; }

private:
    WindowedGame() = default;
    double now() const;

    std::unique_ptr<engine::SdlApp> app_;
    GameData data_;
    std::unique_ptr<engine::World> world_;
    DebugOverlay* overlay_ = nullptr;
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<FrameTimer> timer_;
    std::uint64_t frames_ = UINT64_MAX;
    double last_ = 0, owed_ = 0, timeScale_ = 1;
    bool resting_ = false; // the last frame was paused
    /// What the key marks over the frame showed.
    struct KeyMarks {
        bool paused = false, muted = false;
        engine::Rect spot; // the display's place for them
        bool operator==(const KeyMarks&) const = default;
    };
    KeyMarks marks_;
    bool muteMark_ = true;
};

/// The store the bot plays in, never the player's progress: the --data-dir given (a scratch profile),
/// else one in memory.
std::unique_ptr<engine::PrefStore> botStore(const CommandLine& options);
/// The game in a window; without a display it says so and runs the headless demo instead.
int runWindowedGame(const CommandLine& options);
/// The game without a window: the bot plays in its own store (or, with --frames, the game runs that
/// long untouched), and --screenshot writes the frame at --at or the final one.
int runHeadlessGame(const CommandLine& options);
