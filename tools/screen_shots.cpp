// Writes screenshots of the game's screens (PNG, offscreen) at 9:16, 1:2 and 3:4: the first start, the
// city intro, levels of three cities (one with the call pop-up), the garage and the VIP offer opened from
// the home screen, the taxi wearing a video car, the view opened up over a road across the screen, the
// completed view and the double reward, a crash, the
// second-chance offer and the taxi standing again after it, the restart view, and the VIP activated panel
// with the gift over it, and the settings opened.
// Usage: curbside-screen-shots [--lang zh|en] OUTDIR [NAME...]; with names ("first-start-9x16") only those
// are written. In English (--lang en) the names carry "-en" before the shape: "first-start-en-9x16".
#include "audio/SettingsPanelControl.h"
#include "bot/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "garage/GarageControl.h"
#include "garage/VIPPanelControl.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "screens/HomePanelControl.h"
#include "screens/ProgresBarControl.h"
#include "screens/ScreenArt.h"
#include "taxi/Cam.h"
#include "taxi/TargetWalker.h"
#include "text/LangMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

/// The HUD's taxi (the scene's TargetWalker), or null without a HUD or a taxi.
TargetWalker* hudTaxi(const GameCanvasControl* hud) {
    return hud ? static_cast<TargetWalker*>(hud->Car.get()) : nullptr;
}

constexpr float kFrame = 1.0f / 60.0f;

std::set<std::string> written; // the names of the shots written so far
bool english = false;          // the shots show the English game

struct Shooter {
    engine::World& world;
    engine::Renderer& renderer;
    std::filesystem::path dir;
    std::string suffix;
    const std::set<std::string>& wanted; // empty: every shot
    bool ok = true;

    void run(float seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            world.step(kFrame);
        }
    }
    void shot(const char* name) {
        const std::string file = std::string(name) + (english ? "-en-" : "-") + suffix;
        if (!wanted.empty() && !wanted.contains(file)) {
            return;
        }
        renderer.draw();
        const auto path = dir / (file + ".png");
        if (!renderer.savePng(path)) {
            std::fprintf(stderr, "curbside-screen-shots: cannot write %s\n", path.c_str());
            ok = false;
            return;
        }
        written.insert(file);
        std::printf("wrote %s\n", path.c_str());
    }
    /// Taps an element through the pointer, where the drawn frame shows it.
    void tap(const engine::GameObject* element) {
        if (!element) {
            std::fprintf(stderr, "curbside-screen-shots: nothing to tap\n");
            ok = false;
            return;
        }
        renderer.draw();
        const engine::Vec2 at = element->getComponent<engine::RectTransform>()->screenPosition();
        auto* input = world.system<engine::Input>();
        input->pressPointer(at);
        run(0.05f);
        input->releasePointer(at);
        run(0.05f);
    }
    /// Reloads the game scene and lets the splash go by.
    void freshLevel(int level, int cash) {
        engine::prefs().setInt("CurrentLevel", level);
        engine::prefs().setInt("Cash", cash);
        world.loadScene(kGameScene);
        waitAtTheStart();
    }
    /// Lets the splash go by with the taxi held at its start. Untouched, the taxi rolls on at its least
    /// speed and may meet the traffic before the pictures of the waiting level are taken; the first
    /// touch (`startRun`) lets it go.
    void waitAtTheStart() {
        run(kFrame);
        GameCanvasControl* hud = GameCanvasControl::Instance;
        if (TargetWalker* car = hudTaxi(hud)) {
            car->m_running = false;
        }
        run(4.5f);
    }
    /// Lets the advert host reward the next video or close it early.
    static void rewardVideos(bool rewarded) {
        static_cast<engine::ScriptedHost&>(engine::nativeHost())
            .setReply(rewarded ? engine::ScriptedHost::Reply::Rewarded
                               : engine::ScriptedHost::Reply::ClosedEarly);
    }
};

/// Opens the garage and then the VIP offer from the home screen's buttons, closing each after its shot.
void garageFromHome(Shooter& s) {
    engine::Transform& home = HomePanelControl::Instance->transform();
    s.tap(home.findDescendant("Garage"));
    s.run(0.6f);
    s.shot("garage");
    if (GarageControl* garage = GarageControl::Instance) {
        s.tap(garage->transform().findDescendant("Back Button"));
    }
    s.tap(home.findDescendant("VIP"));
    s.run(0.6f);
    s.shot("offer");
    if (VIPPanelControl* offer = VIPPanelControl::Instance) {
        s.tap(offer->transform().findDescendant("Close Button"));
    }
}

/// Starts the run with a touch on the screen's touch area. The taxi ends the intro at its first
/// touch; a taxi template that does not drive yet leaves that to this tool.
bool startRun(Shooter& s) {
    auto* input = s.world.system<engine::Input>();
    const engine::Vec2 centre{s.renderer.outputSize().x / 2, s.renderer.outputSize().y * 0.6f};
    GameCanvasControl* hud = GameCanvasControl::Instance;
    TargetWalker* car = hudTaxi(hud);
    if (car) {
        car->m_running = true;
    }
    input->pressPointer(centre);
    s.run(0.2f);
    const bool touched = car && car->TouchDetected;
    input->releasePointer(centre);
    if (!touched) {
        std::fprintf(stderr, "curbside-screen-shots: the touch did not reach the taxi\n");
        return false;
    }
    if (hud->CityNameImage && hud->CityNameImage->gameObject().activeSelf() &&
        hud->CityNameImage->color.a == 1) {
        hud->HideCityPanel();
    }
    s.run(1.0f);
    return true;
}

/// Has the first passenger on board and the second one calling, through the calls a boarding makes.
bool secondPassengerCalls(Shooter& s) {
    GameCanvasControl* hud = GameCanvasControl::Instance;
    TargetWalker* car = hudTaxi(hud);
    if (!car || car->MenToPickUpList.size() < 2) {
        std::fprintf(stderr, "curbside-screen-shots: the level has fewer than two passengers\n");
        return false;
    }
    car->menPicked = 1;
    hud->PBC->ProgressBarActivity(false);
    hud->PBC->startEndControl(true);
    hud->showPickUpPanel(0);
    s.run(0.7f);
    return true;
}

/// Holds the screen down from the first touch until the taxi crashes into the traffic (at most a minute);
/// the run counts one passenger delivered, so that the second chance is offered.
bool holdUntilCrash(Shooter& s) {
    GameCanvasControl* hud = GameCanvasControl::Instance;
    TargetWalker* car = hudTaxi(hud);
    if (!car) {
        return false;
    }
    auto* input = s.world.system<engine::Input>();
    const engine::Vec2 centre{s.renderer.outputSize().x / 2, s.renderer.outputSize().y * 0.6f};
    input->pressPointer(centre);
    for (int frame = 0; frame < 3600 && !car->GameOver; ++frame) {
        s.world.step(kFrame);
    }
    input->releasePointer(centre);
    if (!car->GameOver) {
        std::fprintf(
            stderr,
            "curbside-screen-shots: the held taxi did not crash (complete %d, speed %.1f, touch %d)\n",
            car->LevelComplete ? 1 : 0, car->m_speed, car->TouchDetected ? 1 : 0);
        return false;
    }
    car->MenDropped = std::max(car->MenDropped, 1);
    return true;
}

/// Lets the bot drive from the start until the view has opened up for a road across the screen (at
/// most two minutes).
bool driveUntilSideways(Shooter& s) {
    GameCanvasControl* hud = GameCanvasControl::Instance;
    TargetWalker* car = hudTaxi(hud);
    const Cam* cam = GameManager::Instance ? GameManager::Instance->MC.get() : nullptr;
    if (!car || !cam) {
        return false;
    }
    car->m_running = true;
    AutoPlayer bot(s.world);
    const float wide = 1 + (cam->ZoomFor({1, 0, 0}) - 1) * 0.95f;
    for (int frame = 0; frame < 7200 && cam->Zoom() < wide && !car->GameOver; ++frame) {
        bot.beforeFrame();
        s.world.step(kFrame);
    }
    if (cam->Zoom() < wide) {
        std::fprintf(stderr, "curbside-screen-shots: the view never opened up for a road across\n");
        return false;
    }
    return true;
}

/// A level of another city, a moment into the run.
void cityRun(Shooter& s, int level, const char* name) {
    s.freshLevel(level, 520);
    s.ok = startRun(s) && s.ok;
    s.run(1.5f);
    s.shot(name);
}

bool shootAt(int width, int height, const char* suffix, const std::filesystem::path& dir,
             const std::set<std::string>& wanted, const GameData& data) {
    const bool any = wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
                         return w.ends_with(std::string("-") + suffix);
                     });
    if (!any) {
        return true;
    }
    engine::SdlApp::Options options;
    options.width = width;
    options.height = height;
    options.headless = true;
    auto app = engine::SdlApp::open(options);
    if (!app) {
        return false;
    }
    engine::Screen::setSize(width, height);
    engine::installPrefs(engine::PrefStore::inMemory()); // every size starts from a fresh store
    engine::prefs().setInt(LangMgr::kLanguageKey, english ? 1 : 0);
    engine::World world;
    // The game's own systems, physics included, so that contacts and crashes happen as in play.
    installGameSystems(world, app->renderer(), nullptr);
    auto& renderer = *world.system<engine::Renderer>();
    renderer.drawOnFrameEnd = false;
    Shooter s{world, renderer, dir, suffix, wanted};
    registerGameScenes(world, data);

    // The first start: a fresh store.
    world.loadSceneNow(kStartScene);
    s.waitAtTheStart();
    s.shot("first-start");
    if (SettingsPanelControl* settings = SettingsPanelControl::Instance.get()) {
        s.tap(settings->transform().findDescendant("SettingsButton"));
        s.run(0.8f);
        s.shot("settings");
        s.tap(settings->transform().findDescendant("SettingsButton"));
        s.run(0.8f);
    }

    s.freshLevel(7, 1240);
    s.shot("intro");
    garageFromHome(s);

    if (startRun(s) && secondPassengerCalls(s)) {
        s.shot("call");
    } else {
        s.ok = false;
    }

    // A video car on the road.
    engine::prefs().setInt("VideoCar2", 1);
    engine::prefs().setString("CarType", "VideoCar");
    engine::prefs().setInt("CarId", 2);
    s.freshLevel(3, 300);
    s.ok = startRun(s) && s.ok;
    s.run(1.0f);
    s.shot("video-car");
    engine::prefs().setString("CarType", "NormalCar");
    engine::prefs().setInt("CarId", 0);

    cityRun(s, 2, "city-new-york");
    cityRun(s, 14, "city-egypt");

    s.freshLevel(5, 300);
    if (driveUntilSideways(s)) {
        s.shot("sideways");
    } else {
        s.ok = false;
    }

    // The level-end views, opened the way the taxi opens them.
    s.freshLevel(7, 1240);
    s.ok = startRun(s) && s.ok;
    GameCanvasControl* hud = GameCanvasControl::Instance;
    engine::prefs().setInt("CurrentLevel", 8);
    hud->updateCashAmount(120);
    hud->Car->LevelComplete = true;
    hud->CarDieOrFinishActivity();
    s.run(2.6f);
    s.shot("completed");
    Shooter::rewardVideos(true);
    if (GameOverPanelControl* panel = GameOverPanelControl::Instance) {
        s.tap(panel->DoubleEarningButton ? &panel->DoubleEarningButton->gameObject() : nullptr);
    }
    s.run(2.6f);
    s.shot("double");
    Shooter::rewardVideos(false);

    // A crash, the second chance taken through the video, and the taxi standing where it crashed.
    s.freshLevel(10, 860);
    s.ok = startRun(s) && s.ok;
    if (holdUntilCrash(s)) {
        s.run(0.4f);
        s.shot("crash");
        s.run(2.8f);
        s.shot("second-chance");
        Shooter::rewardVideos(true);
        if (GameOverPanelControl* panel = GameOverPanelControl::Instance) {
            engine::GameObject* offer = panel->SecondChancePanel.get();
            s.tap(offer ? offer->transform().findDescendant("SecondChanceButton") : nullptr);
        }
        s.run(2.6f);
        s.shot("continue");
        Shooter::rewardVideos(false);
    } else {
        s.ok = false;
    }

    // The offer let go by: the restart view.
    s.freshLevel(10, 860);
    s.ok = startRun(s) && s.ok;
    if (holdUntilCrash(s)) {
        s.run(8.2f);
        s.shot("restart");
    } else {
        s.ok = false;
    }

    // The VIP membership begins: the activated panel, then the gift over it.
    s.freshLevel(7, 1240);
    if (GameManager::Instance) {
        GameManager::Instance->GiveVIPAccess();
    }
    s.run(0.6f);
    s.shot("vip-activated");
    s.run(1.4f);
    s.shot("vip-gift");
    engine::prefs().setInt("VIP", 0);
    return s.ok;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--lang") {
        english = std::string(argv[2]) == "en";
        if (!english && std::string(argv[2]) != "zh") {
            std::fprintf(stderr, "curbside-screen-shots: --lang takes zh or en\n");
            return 2;
        }
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: curbside-screen-shots [--lang zh|en] OUTDIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[first];
    const std::set<std::string> wanted(argv + first + 1, argv + argc);
    std::filesystem::create_directories(dir);
    engine::installNativeHost(
        std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::ClosedEarly));
    ContentErrors errors;
    const GameData data = GameData::load(CURBSIDE_SOURCE_DIR, errors);
    for (const std::string& message : errors.messages()) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (!data.content || !errors.empty()) {
        return 1;
    }
    bool ok = shootAt(540, 960, "9x16", dir, wanted, data);
    ok = shootAt(540, 1080, "1x2", dir, wanted, data) && ok;
    ok = shootAt(720, 960, "3x4", dir, wanted, data) && ok;
    for (const std::string& name : wanted) {
        if (!written.contains(name)) {
            std::fprintf(stderr, "curbside-screen-shots: no shot named %s\n", name.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
