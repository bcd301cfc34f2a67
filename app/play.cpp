#include "app/play.h"

#include "app/key_marks.h"
#include "app/options.h"
#include "audio/SettingsPanelControl.h"
#include "audio/SoundLibrary.h"
#include "bot/AutoPlayer.h"
#include "bot/AutoplayRun.h"
#include "bot/DebugOverlay.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/debug/frame_stats.h"
#include "engine/haptics/controller_rumble.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/services/desktop_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/store/prefs_flusher.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "shared/ContentErrors.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

/// Where the key marks go, in output pixels: the display's place for them, in the renderer's column.
SDL_FRect keyMarkSpot(const engine::Renderer& renderer) {
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    if (!hud) {
        return {};
    }
    const engine::Rect column = renderer.column();
    const engine::Rect r = hud->keyMarkSpot();
    return {column.x + r.x, column.y + r.y, r.width, r.height};
}

constexpr float kFrame = 1.0f / 60.0f;
// How long a paused game sleeps between looks when no event comes.
constexpr double kRest = 0.5;

// The steady clock does not jump when the system time is changed. Only differences between two
// readings mean anything.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

/// Times the phases of each frame for `--frame-stats` and writes them at the end of the run.
class FrameTimer {
public:
    FrameTimer(std::string path, SDL_Renderer* renderer, engine::World& world)
        : path_(std::move(path)), renderer_(renderer), world_(world) {
        SDL_RendererInfo info{};
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name) {
            rendererName_ = info.name;
        }
        listener_ = world.addSceneLoadedListener([this](int) { frame_.sceneLoad = true; });
    }
    ~FrameTimer() { world_.removeSceneLoadedListener(listener_); }
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;
    /// The renderer to wait for, after the window's was made again.
    void retarget(SDL_Renderer* renderer) { renderer_ = renderer; }
    /// Starts a frame.
    void beginFrame() {
        const double now = wallSeconds();
        frame_.interval = begun_ > 0 ? now - begun_ : 0;
        frame_.start = now;
        begun_ = now;
    }
    /// One World step, its physics apart.
    void step(engine::World& world) {
        const double begin = wallSeconds();
        world.step(kFrame);
        frame_.update += wallSeconds() - begin - world.physicsSeconds();
        frame_.physics += world.physicsSeconds();
    }
    /// Draws the frame (`drawFrame`) and waits for the drawing to be done, so that it is not counted as
    /// showing it.
    template <class Fn> void draw(Fn drawFrame) {
        const double begin = wallSeconds();
        drawFrame();
        if (renderer_ && !path_.empty()) {
            SDL_RenderFlush(renderer_);
        }
        frame_.draw = wallSeconds() - begin;
    }
    void present(engine::SdlApp& app) {
        const double begin = wallSeconds();
        app.present();
        frame_.present = wallSeconds() - begin;
    }
    /// Closes the frame.
    void endFrame() {
        stats_.add(frame_);
        frame_ = {};
    }
    /// Writes the file, when one was asked for; false when it could not be written.
    bool write() const {
        if (path_.empty()) {
            return true;
        }
        if (std::string error; !stats_.write(path_, rendererName_, error)) {
            std::fprintf(stderr, "curbside: cannot write the frame stats %s: %s\n", path_.c_str(),
                         error.c_str());
            return false;
        }
        return true;
    }

private:
    std::string path_;
    SDL_Renderer* renderer_;
    engine::World& world_;
    std::uint64_t listener_ = 0;
    std::string rendererName_ = "none";
    engine::FrameStats stats_;
    engine::FrameStats::Frame frame_;
    double begun_ = 0;
};

namespace {

/// The stored sound switch ("Audio", 0 for on) silences everything the game plays.
void applySoundSwitch(engine::World& world) {
    if (auto* audio = world.system<engine::AudioSystem>()) {
        audio->setMuted(engine::prefs().getInt("Audio") != 0);
    }
}

/// The M key: the settings' sound switch, kept across restarts.
void toggleSoundSwitch(engine::World& world) {
    // While the settings panel exists, its own handler makes the change; otherwise the stored
    // value is flipped here, any nonzero value becoming 0. Either way the mute is then set from
    // the store.
    if (SettingsPanelControl* settings = SettingsPanelControl::Instance.get()) {
        settings->OnAudioButtonPressed();
    } else {
        engine::PrefStore& store = engine::prefs();
        store.setInt("Audio", store.getInt("Audio") == 0 ? 1 : 0);
    }
    applySoundSwitch(world);
}

std::filesystem::path dataDir(const CommandLine& options) {
    return options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);
}

/// Loads the content; a fault in it stops the game here, at start-up, with every fault named.
bool loadData(const CommandLine& options, GameData& data) {
    ContentErrors errors;
    data = GameData::load(
        options.contentDir.empty() ? engine::dataRoot() : std::filesystem::path(options.contentDir), errors);
    for (const std::string& message : errors.messages()) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    // Any reported fault fails the load, even if content came back. `data` has been overwritten by
    // then, so a caller must not use it after false.
    if (!data.content || !errors.empty()) {
        std::fprintf(stderr, "curbside: the game data has %zu fault(s); see above\n",
                     errors.messages().size());
        return false;
    }
    return true;
}

/// The objects a front end keeps for the whole run, across scene loads; returns the debug overlay.
DebugOverlay& addFrontEndObjects(engine::World& world, bool debugOverlay) {
    engine::GameObject& keeper = world.createObject("Progress Flusher");
    keeper.addComponent<engine::PrefsFlusher>();
    world.dontDestroyOnLoad(keeper);
    engine::GameObject& debug = world.createObject("Debug Overlay");
    auto& overlay = debug.addComponent<DebugOverlay>();
    overlay.setVisible(debugOverlay);
    world.dontDestroyOnLoad(debug);
    return overlay;
}

engine::ScriptedHost::Reply scriptedReply(const std::string& text) {
    // Rewarded is the starting value and stands if the parser leaves `reply` alone.
    engine::ScriptedHost::Reply reply = engine::ScriptedHost::Reply::Rewarded;
    engine::parseScriptedReply(text, reply);
    return reply;
}

bool saveScreenshot(engine::World& world, DebugOverlay& overlay, const std::string& path) {
    auto* renderer = world.system<engine::Renderer>();
    if (!renderer) {
        return false;
    }
    // Drawing at the end of a step is switched off, so the picture is drawn here, after the
    // overlay has taken in the current state.
    overlay.refresh();
    renderer->draw();
    if (std::string error; !renderer->savePng(path, &error)) {
        std::fprintf(stderr, "curbside: cannot write the screenshot %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("curbside: screenshot written to %s\n", path.c_str());
    return true;
}

AutoPlayer::Player playerOf(const CommandLine& options) {
    if (options.player == "human") {
        return AutoPlayer::Player::Human;
    }
    return options.player == "cautious" ? AutoPlayer::Player::Cautious : AutoPlayer::Player::Perfect;
}

/// The bot plays the asked levels (by default the stored current level) on the installed store.
int runAutoplayGame(const CommandLine& options) {
    AutoplayOptions autoplay;
    // Needs the progress store installed. With 7 stored and no levels given, it plays 7 to 7; with
    // only a last level of 9, 7 to 9; with only a first level of 3, 3 to 3. A stored level below 1
    // counts as 1.
    const int current = std::max(1, engine::prefs().getInt("CurrentLevel", 1));
    autoplay.firstLevel = options.firstLevel > 0 ? options.firstLevel : current;
    autoplay.lastLevel = options.lastLevel > 0 ? options.lastLevel : autoplay.firstLevel;
    autoplay.seed = options.seed;
    autoplay.maxAttempts = options.maxAttempts;
    autoplay.moveOn = options.moveOn;
    autoplay.player = playerOf(options);
    autoplay.announceAttempts = true;
    autoplay.contentDir = options.contentDir;
    autoplay.reportPath = options.report;
    autoplay.screenshot = options.screenshot;
    autoplay.screenshotAt = options.screenshotAt;
    autoplay.width = options.width;
    autoplay.height = options.height;
    return runAutoplay(autoplay);
}

} // namespace

// Defined here because the header only declares the bot and timer types, and deleting them needs
// the full definitions. Members go in reverse order, so the timer, bot and world are destroyed
// before the app whose renderer they were given.
WindowedGame::~WindowedGame() = default;

std::unique_ptr<engine::PrefStore> botStore(const CommandLine& options) {
    return options.dataDir.empty() ? engine::PrefStore::inMemory() : engine::PrefStore::open(options.dataDir);
}

std::unique_ptr<WindowedGame> WindowedGame::start(const CommandLine& options,
                                                  std::unique_ptr<engine::SdlApp> app,
                                                  std::unique_ptr<engine::NativeHost> host, bool botPlays) {
    // A second window on the same progress would write over the first one's: it does not start.
    auto store = botPlays ? botStore(options)
                          : engine::PrefStore::open(dataDir(options), engine::PrefStore::IfInUse::Refuse);
    if (!store) {
        std::fprintf(stderr,
                     "curbside: the progress in %s is in use by another game; not starting a second one\n",
                     dataDir(options).c_str());
        return nullptr;
    }
    std::unique_ptr<WindowedGame> game(new WindowedGame());
    if (!loadData(options, game->data_)) {
        return nullptr;
    }
    game->app_ = std::move(app);
    engine::installPrefs(std::move(store));
    engine::installNativeHost(std::move(host));
    if (options.bot && options.firstLevel > 0) {
        engine::prefs().setInt("CurrentLevel", options.firstLevel);
    }

    game->world_ = std::make_unique<engine::World>(engine::World::Options{.seed = options.seed});
    engine::World& world = *game->world_;
    installGameSystems(world, game->app_->renderer(), engine::SdlAudio::open());
    world.system<engine::AudioSystem>()->setMasterVolume(game->app_->config().masterVolume);
    applySoundSwitch(world);
    game->app_->onMuteKey = toggleSoundSwitch;
    world.system<engine::Renderer>()->drawOnFrameEnd = false;
    world.system<engine::Renderer>()->allowStandIns();
    game->overlay_ = &addFrontEndObjects(world, options.debugOverlay);
    registerGameScenes(world, game->data_);
    world.loadSceneNow(kStartScene);
    if (options.bot) {
        game->bot_ = std::make_unique<AutoPlayer>(
            world, AutoPlayer::Options{.player = playerOf(options), .seed = options.seed});
    }
    game->timer_ = std::make_unique<FrameTimer>(options.frameStats, game->app_->renderer(), world);
    if (options.framesGiven) {
        game->frames_ = options.frames;
    }
    game->last_ = game->now();
    return game;
}

double WindowedGame::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Fixed 1/60 s frames, caught up from the real clock; a stall is dropped rather than replayed. A frame
// that would show nothing new is not drawn; a paused game waits for events.
double WindowedGame::frame(const std::function<void()>& beforeStep) {
    engine::World& world = *world_;
    const auto framesLeft = [&] { return world.time().frameCount < frames_; };
    if (!app_->pumpEvents(world) || world.quitRequested() || !framesLeft()) {
        return -1;
    }
    const double t = now();
    timer_->beginFrame();
    // A rest ends with one frame owed, not with the time it lasted.
    owed_ += (resting_ ? kFrame : std::min(t - last_, 0.25)) * timeScale_;
    last_ = t;
    resting_ = app_->paused();
    if (resting_) {
        owed_ = 0;
    }
    for (int steps = 0; owed_ >= kFrame && steps < 4 * timeScale_ && framesLeft(); ++steps) {
        if (bot_) {
            bot_->beforeFrame();
        }
        if (beforeStep) {
            beforeStep();
        }
        timer_->step(world);
        owed_ -= kFrame;
    }
    if (overlay_->visible() != app_->debugOverlay()) {
        overlay_->setVisible(app_->debugOverlay());
    }
    overlay_->refresh();
    auto* renderer = world.system<engine::Renderer>();
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    const KeyMarks marks{app_->keyPaused(), muteMark_ && engine::prefs().getInt("Audio") != 0,
                         hud ? hud->keyMarkSpot() : engine::Rect{}};
    if (app_->takeExposed() || marks != marks_) {
        renderer->invalidate();
        marks_ = marks;
    }
    bool drawn = false;
    timer_->draw([&] {
        drawn = renderer->drawIfChanged();
        if (drawn) {
            drawKeyMarks(app_->renderer(), marks.paused, marks.muted, keyMarkSpot(*renderer));
        }
    });
    if (drawn) {
        timer_->present(*app_);
    }
    timer_->endFrame();
    if (resting_) {
        return kRest;
    }
    return std::max(0.0, kFrame - owed_ - (now() - t));
}

bool WindowedGame::onTime() const {
    const auto* renderer = world_->system<engine::Renderer>();
    return !renderer || renderer->smallChangeFrames() <= 1;
}

bool WindowedGame::reopenDrawing() {
    auto* renderer = world_->system<engine::Renderer>();
    // The textures go first: they belong to the renderer that is destroyed.
    renderer->retarget(nullptr);
    const bool reopened = app_->reopenRenderer();
    renderer->retarget(app_->renderer());
    timer_->retarget(app_->renderer());
    return reopened;
}

bool WindowedGame::writeFrameStats() const {
    return timer_->write();
}

int runWindowedGame(const CommandLine& options) {
    SoundLibrary::buildInBackground();
    engine::SdlApp::Options window;
    window.width = options.width;
    window.height = options.height;
    window.sizeWins = options.sizeGiven;
    window.configFile = engine::defaultPlayerConfigPath();
    window.debugOverlay = options.debugOverlay;
    auto app = engine::SdlApp::open(window);
    if (!app) {
        return 1;
    }
    if (app->headless()) {
        std::printf("curbside: no display here; running the headless demo instead\n");
        app.reset();
        CommandLine demo = options;
        demo.headless = true;
        demo.autoplay = true;
        return runHeadlessGame(demo);
    }
    if (options.fullscreen && !app->config().fullscreen) {
        app->toggleFullscreen();
    }
    auto game =
        WindowedGame::start(options, std::move(app), std::make_unique<engine::DesktopHost>(), options.bot);
    if (!game) {
        return 1;
    }
    // A controller that rumbles gets the game's haptic taps; it goes before the window closes.
    struct Rumble {
        Rumble() { engine::installHaptics(std::make_unique<engine::ControllerRumble>()); }
        ~Rumble() { engine::installHaptics(nullptr); }
    } rumble;
    engine::FramePacer pacer;
    for (double wait = 0; (wait = game->frame()) >= 0;) {
        if (game->resting()) {
            game->app().waitForEvents(wait);
        } else {
            // To the frame's time, closer than the millisecond an event wait keeps to.
            const auto time = engine::FramePacer::Clock::now() +
                              std::chrono::duration_cast<engine::FramePacer::Clock::duration>(
                                  std::chrono::duration<double>(wait));
            if (game->onTime()) {
                pacer.waitUntil(time);
            } else {
                std::this_thread::sleep_until(time);
            }
        }
    }
    engine::prefs().flush();
    return game->writeFrameStats() ? 0 : 1;
}

int runHeadlessGame(const CommandLine& options) {
    SoundLibrary::buildInBackground();
    // Without a frame count the bot drives; with one the game runs that long untouched.
    if (options.autoplay || !options.framesGiven) {
        engine::installPrefs(botStore(options));
        const int status = runAutoplayGame(options);
        engine::prefs().flush();
        return status;
    }
    GameData data;
    if (!loadData(options, data)) {
        return 1;
    }
    engine::installPrefs(engine::PrefStore::open(dataDir(options)));
    engine::installNativeHost(std::make_unique<engine::ScriptedHost>(scriptedReply(options.hostReply)));

    // Only a screenshot or timed drawing needs a drawing target; the software renderer draws offscreen.
    std::unique_ptr<engine::SdlApp> app;
    if (!options.screenshot.empty() || !options.frameStats.empty()) {
        app = engine::SdlApp::open({.width = options.width, .height = options.height, .headless = true});
        if (!app) {
            return 1;
        }
        engine::Screen::setSize(options.width, options.height);
    }
    // The real-time clock follows the game clock, so a seed replays exactly.
    double gameClock = 0;
    engine::World world(
        engine::World::Options{.seed = options.seed, .realClock = [&gameClock] { return gameClock; }});
    installGameSystems(world, app ? app->renderer() : nullptr, nullptr);
    if (auto* renderer = world.system<engine::Renderer>()) {
        renderer->drawOnFrameEnd = false;
    }
    DebugOverlay& overlay = addFrontEndObjects(world, options.debugOverlay);
    registerGameScenes(world, data);
    world.loadSceneNow(kStartScene);

    const std::uint64_t frames = options.frames;
    FrameTimer timer(options.frameStats, app ? app->renderer() : nullptr, world);
    auto* renderer = world.system<engine::Renderer>();
    bool shot = false;
    for (std::uint64_t frame = 0; frame < frames && !world.quitRequested(); ++frame) {
        timer.beginFrame();
        timer.step(world);
        if (renderer && !options.frameStats.empty()) {
            timer.draw([renderer] { renderer->draw(); }); // drawn offscreen only to be timed
        }
        timer.endFrame();
        gameClock = world.time().time;
        if (!shot && options.screenshotAt >= 0 && world.time().time + 1e-6 >= options.screenshotAt) {
            shot = true;
            if (!saveScreenshot(world, overlay, options.screenshot)) {
                return 1;
            }
        }
    }
    engine::prefs().flush();
    if (!timer.write()) {
        return 1;
    }
    std::printf("curbside: ran %.1f s of game time headless\n", world.time().time);
    if (!options.screenshot.empty() && !shot && !saveScreenshot(world, overlay, options.screenshot)) {
        return 1;
    }
    return 0;
}
