#include "app/page.h"

#include "app/options.h"
#include "app/play.h"
#include "audio/SoundLibrary.h"
#include "bot/AutoPlayer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/screen.h"
#include "engine/services/desktop_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "engine/web/web_bindings.h"
#include "screens/GameCanvasControl.h"
#include "screens/ProgresBarControl.h"
#include "text/LangMgr.h"

#include <cstdio>
#include <emscripten/emscripten.h>
#include <string>

namespace {

std::string pageParam(const char* name) {
    char value[64] = {};
    return curbside_page_param(name, value, sizeof value) ? value : "";
}

/// The page's game: the windowed game, one frame per call of the page's main loop.
class PageGame {
public:
    explicit PageGame(CommandLine options) : options_(std::move(options)) {
        const std::string levels = pageParam("autoplay");
        if (!levels.empty() && !parseLevels(levels, first_, last_)) {
            first_ = last_ = 0;
            engine::log::warning("page: ignored autoplay=" + engine::log::sanitized(levels) +
                                 " (not A-B, levels 1 to 100000)");
        }
        const std::string seed = pageParam("seed");
        if (!seed.empty()) {
            options_.seed = std::strtoull(seed.c_str(), nullptr, 10);
        }
        const std::string lang = pageParam("lang");
        if (lang == "zh" || lang == "en") {
            LangMgr::Instance().storeAtNextLoad(lang == "zh");
        } else if (!lang.empty()) {
            engine::log::warning("page: ignored lang=" + engine::log::sanitized(lang) + " (not zh or en)");
        }
        const std::string speed = pageParam("speed");
        speed_ = speed.empty() ? 1.0 : std::max(1.0, std::min(64.0, std::atof(speed.c_str())));
    }

    void frame() {
        if (!game_ && !start()) {
            return;
        }
        if (reopen_) {
            reopen_ = false;
            game_->reopenDrawing();
        }
        const double began = emscripten_get_now();
        game_->frame([this] {
            if (bot_) {
                bot_->beforeFrame();
            }
        });
        curbside_report_frame(emscripten_get_now() - began);
        report();
        // The sounds are synthesised one per frame once the first frame is on screen.
        if (shown_) {
            SoundLibrary::buildNext();
        }
        shown_ = true;
    }

    /// The page was hidden (or shown again): the game's pause moment, which commits the progress.
    void hidden(bool hidden) {
        if (game_) {
            game_->world().sendApplicationPause(hidden);
        }
        engine::prefs().commitSoon();
    }

    /// The page's graphics context was lost and is back: the next frame makes the drawing again.
    void contextRestored() { reopen_ = true; }

    /// The page's sound button: the game's stored sound switch, flipped as the M key flips it.
    void setSound(bool on) {
        if (game_ && soundOn() != on && game_->app().onMuteKey) {
            game_->app().onMuteKey(game_->world());
        }
    }

private:
    static bool soundOn() { return engine::prefs().getInt("Audio") == 0; }

    // The top band shows (a level under way) and the game is not paused: the page keeps its buttons
    // off the band then.
    bool driving() {
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        const ProgresBarControl* bar = hud ? hud->PBC.get() : nullptr;
        const auto* band = bar ? bar->gameObject().getComponent<engine::Image>() : nullptr;
        return band && band->color.a > 0.01f && !game_->app().paused();
    }

    // Starts the game; false after a fault.
    bool start() {
        if (failed_) {
            return false;
        }
        engine::SdlApp::Options window;
        window.width = options_.width;
        window.height = options_.height;
        auto app = engine::SdlApp::open(window);
        const bool autoplay = first_ > 0;
        std::unique_ptr<engine::NativeHost> host;
        if (autoplay) {
            host = std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Rewarded);
        } else {
            host = std::make_unique<engine::DesktopHost>();
        }
        // The bot plays in a store of its own: a link never touches the player's progress.
        game_ = app ? WindowedGame::start(options_, std::move(app), std::move(host), autoplay) : nullptr;
        if (!game_) {
            failed_ = true;
            curbside_report_state("{\"failed\":true}");
            return false;
        }
        // The page's sound button shows the sound switch.
        game_->setMuteMark(false);
        game_->world().addSceneLoadedListener([this](int index) { scene_ = index; });
        if (autoplay) {
            engine::prefs().setInt("CurrentLevel", first_);
            bot_ = std::make_unique<AutoPlayer>(game_->world());
            game_->setTimeScale(speed_);
        }
        return true;
    }

    // The bot hands over once the level after its last one is current.
    void report() {
        const int level = engine::prefs().getInt("CurrentLevel", 1);
        if (bot_ && level > last_) {
            bot_.reset();
            game_->setTimeScale(1);
            autoplayDone_ = true;
        }
        // Where the taxi stands, so that a test can tell it drives.
        const engine::GameObject* taxi = game_->world().findWithTag("Car");
        char taxiAt[64] = "null";
        if (taxi) {
            const engine::Vec3 at = taxi->transform().position();
            std::snprintf(taxiAt, sizeof taxiAt, "[%.2f,%.2f]", at.x, at.y);
        }
        // The splash covers the first seconds; once it has gone the home screen (or the level) shows.
        if (splash_ != Splash::Gone) {
            const bool up = game_->world().find("Splash") != nullptr;
            splash_ = up ? Splash::Up : splash_ == Splash::Up ? Splash::Gone : Splash::NotYet;
        }
        // Where the desktop draws its key marks, under the cash, as shares of the screen: the page puts
        // its buttons there, clear of the game's top corner.
        char spot[96] = "null";
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        if (const engine::Rect r = hud ? hud->keyMarkSpot() : engine::Rect{};
            r.width > 0 && engine::Screen::width() > 0 && engine::Screen::height() > 0) {
            const float w = static_cast<float>(engine::Screen::width());
            const float h = static_cast<float>(engine::Screen::height());
            std::snprintf(spot, sizeof spot, "[%.4f,%.4f,%.4f,%.4f]", r.x / w, r.y / h, r.width / w,
                          r.height / h);
        }
        const std::string state = "{\"level\":" + std::to_string(level) + ",\"taxi\":" + taxiAt +
                                  ",\"marks\":" + spot + ",\"driving\":" + (driving() ? "true" : "false") +
                                  ",\"cash\":" + std::to_string(engine::prefs().getInt("Cash")) +
                                  ",\"scene\":" + std::to_string(scene_) +
                                  ",\"lang\":" + (LangMgr::Instance().chinese() ? "\"zh\"" : "\"en\"") +
                                  ",\"frames\":" + std::to_string(game_->world().time().frameCount) +
                                  ",\"splash\":" + (splash_ != Splash::Gone ? "true" : "false") +
                                  ",\"autoplay\":" +
                                  (bot_            ? "\"playing\""
                                   : autoplayDone_ ? "\"done\""
                                                   : "null") +
                                  ",\"persistent\":" + (engine::prefs().persistent() ? "true" : "false") +
                                  ",\"sound\":" + (soundOn() ? "true" : "false") + "}";
        if (state != lastState_) {
            curbside_report_state(state.c_str());
            lastState_ = state;
        }
    }

    CommandLine options_;
    int first_ = 0, last_ = 0;
    int scene_ = -1; // the scene last loaded
    double speed_ = 1;
    bool failed_ = false, autoplayDone_ = false, reopen_ = false, shown_ = false;
    enum class Splash { NotYet, Up, Gone } splash_ = Splash::NotYet;
    std::unique_ptr<WindowedGame> game_;
    std::unique_ptr<AutoPlayer> bot_;
    std::string lastState_;
};

// Global because the main loop callback captures nothing and the exported C function gets no
// pointer to it; null until `runPageGame`.
PageGame* page = nullptr;

} // namespace

bool inPage() {
    return curbside_in_page() != 0;
}

int runPageGame(const CommandLine& options) {
    SoundLibrary::buildStepwise();
    page = new PageGame(options);
    emscripten_set_main_loop([] { page->frame(); }, 0, 1);
    return 0;
}

// From the page's visibilitychange and pagehide handlers.
extern "C" EMSCRIPTEN_KEEPALIVE void curbside_page_hidden(int hidden) {
    if (page) {
        page->hidden(hidden != 0);
    }
}

// From the page's webglcontextrestored handler.
extern "C" EMSCRIPTEN_KEEPALIVE void curbside_page_restored() {
    if (page) {
        page->contextRestored();
    }
}

// From the page's sound button: 1 for on.
extern "C" EMSCRIPTEN_KEEPALIVE void curbside_page_sound(int on) {
    if (page) {
        page->setSound(on != 0);
    }
}
