// Writes screenshots of the game's screens (PNG, offscreen): the city intro, a running level with the
// call pop-up, the garage and the VIP offer opened from the home screen, the taxi wearing a video car,
// the completed view, the second-chance offer and the restart view, at 9:16 and at 1:2.
// Usage: curbside-screen-shots OUTDIR
#include "core/GameScene.h"
#include "core/GameSetup.h"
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
#include "taxi/TargetWalker.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Shooter {
    engine::World& world;
    engine::Renderer& renderer;
    std::filesystem::path dir;
    std::string suffix;
    bool ok = true;

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.step(kFrame);
        }
    }
    void shot(const char* name) {
        renderer.draw();
        const auto path = dir / (std::string(name) + "-" + suffix + ".png");
        if (!renderer.savePng(path)) {
            std::fprintf(stderr, "curbside-screen-shots: cannot write %s\n", path.c_str());
            ok = false;
            return;
        }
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
        run(4.5f);
    }
};

/// The first descendant of `root` named `name`, or null.
engine::GameObject* child(engine::Transform& root, std::string_view name) {
    for (engine::Transform* c : root.children()) {
        if (c->gameObject().name() == name) {
            return &c->gameObject();
        }
        if (engine::GameObject* found = child(*c, name)) {
            return found;
        }
    }
    return nullptr;
}

/// Opens the garage and then the VIP offer from the home screen's buttons, closing each after its shot.
void garageFromHome(Shooter& s) {
    engine::Transform& home = HomePanelControl::Instance->transform();
    s.tap(child(home, "Garage"));
    s.run(0.6f);
    s.shot("garage");
    if (GarageControl* garage = GarageControl::Instance) {
        s.tap(child(garage->transform(), "Back Button"));
    }
    s.tap(child(home, "VIP"));
    s.run(0.6f);
    s.shot("offer");
    if (VIPPanelControl* offer = VIPPanelControl::Instance) {
        s.tap(child(offer->transform(), "Close Button"));
    }
}

/// Starts the run with a touch on the screen's touch area. The taxi ends the intro at its first
/// touch; a taxi template that does not drive yet leaves that to this tool.
bool startRun(Shooter& s) {
    auto* input = s.world.system<engine::Input>();
    const engine::Vec2 centre{s.renderer.outputSize().x / 2, s.renderer.outputSize().y * 0.6f};
    input->pressPointer(centre);
    s.run(0.2f);
    GameCanvasControl* hud = GameCanvasControl::Instance;
    TargetWalker* car = hud ? hud->Car.get() : nullptr;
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
    TargetWalker* car = hud ? hud->Car.get() : nullptr;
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

bool shootAt(int width, int height, const char* suffix, const std::filesystem::path& dir,
             const GameData& data) {
    engine::SdlApp::Options options;
    options.width = width;
    options.height = height;
    options.headless = true;
    auto app = engine::SdlApp::open(options);
    if (!app) {
        return false;
    }
    engine::Screen::setSize(width, height);
    engine::World world;
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);
    auto& renderer = world.addSystem<engine::Renderer>(world, app->renderer());
    renderer.drawOnFrameEnd = false;
    Shooter s{world, renderer, dir, suffix};
    registerGameScenes(world, data);

    engine::prefs().setInt("CurrentLevel", 7);
    engine::prefs().setInt("Cash", 1240);
    world.loadSceneNow(kStartScene);
    s.run(4.5f);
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

    s.freshLevel(12, 860);
    s.ok = startRun(s) && s.ok;
    hud = GameCanvasControl::Instance;
    hud->updateCashAmount(37);
    hud->Car->MenDropped = 1;
    hud->Car->GameOver = true;
    hud->CarDieOrFinishActivity();
    s.run(3.2f);
    s.shot("second-chance");
    s.run(5.0f);
    s.shot("restart");
    return s.ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: curbside-screen-shots OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    engine::installPrefs(engine::PrefStore::inMemory());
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
    bool ok = shootAt(540, 960, "9x16", dir, data);
    ok = shootAt(540, 1080, "1x2", dir, data) && ok;
    return ok ? 0 : 1;
}
