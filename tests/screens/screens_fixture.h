/*
 * Builds the home panel, the game canvas and a taxi in one world, so that a screens test can
 * change state, step frames and read results through plain pointers. The constructor sets up the
 * app-wide services before it creates any object, then links the taxi to the canvas and takes the
 * game over panel and progress bar from it. The pointers own nothing and are valid as long as the
 * world is.
 */
#pragma once

// The game scene's screens as the layout builds them (without art), a taxi, a camera and the app-wide
// services they call, in a world stepped at 60 frames per second.

#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "platform/AdsManagerInfo.h"
#include "platform/DeviceSupport.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "screens/HomePanelControl.h"
#include "screens/ProgresBarControl.h"
#include "screens/ScreenArt.h"
#include "screens/ScreenLayout.h"
#include "taxi/Cam.h"
#include "taxi/ManController.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/scoped_services.h"
#include "text/LangMgr.h"

#include <memory>
#include <optional>

namespace screens_test {

struct ScreensScene {
    explicit ScreensScene(engine::PrefMap stored = {}, int width = 540, int height = 960) {
        engine::Screen::setSize(width, height);
        services.emplace(std::move(stored));
        LangMgr::Instance().useStoredLanguage();
        host = &services->use(std::make_unique<engine::ScriptedHost>(reply));
        art.badges.resize(10);
        world.createObject("AdsManager").addComponent<AdsManagerInfo>();
        device = &world.createObject("DeviceSupport").addComponent<DeviceSupport>();
        world.createObject("Main Camera").addComponent<engine::Camera>();
        home = &buildHomePanel(world, art);
        hud = &buildGameCanvas(world, art);
        auto& taxi = world.createObject("Taxi");
        car = &taxi.addComponent<TargetWalker>();
        hud->Car = *car;
        panel = hud->GOPC.get();
        bar = hud->PBC.get();
    }
    ~ScreensScene() {
        // The world goes while the services still exist, as its objects may call them while being
        // destroyed. The language is then chosen again, so that this scene's stored choice does
        // not linger in the shared LangMgr.
        worldPtr.reset();
        services.reset();
        LangMgr::Instance().useStoredLanguage();
    }

    /// Gives the taxi `count` passengers.
    void passengers(int count) {
        // Calls add up: passengers(2) twice leaves four in the list.
        for (int i = 0; i < count; ++i) {
            car->MenToPickUpList.emplace_back(world.createObject("Man").addComponent<ManController>());
        }
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame: 0.35 s gives 21 steps, 0.008 s gives 0.98 and
        // so none.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.step(1.0f / 60.0f);
        }
    }
    engine::GameObject& offer() const { return *panel->SecondChancePanel; }
    engine::GameObject& finalButton() const { return *panel->LevelCompleteButton; }
    engine::GameObject& decline() const { return *panel->NoThanksButton; }

    engine::ScriptedHost::Reply reply = engine::ScriptedHost::Reply::Rewarded;
    std::optional<engine::test::ScopedServices> services;
    engine::ScriptedHost* host = nullptr;
    ScreenArt art;
    std::unique_ptr<engine::World> worldPtr = std::make_unique<engine::World>();
    // Bound to the object worldPtr holds, so worldPtr must be declared first and never be given
    // another world.
    engine::World& world = *worldPtr;
    DeviceSupport* device = nullptr;
    HomePanelControl* home = nullptr;
    GameCanvasControl* hud = nullptr;
    TargetWalker* car = nullptr;
    GameOverPanelControl* panel = nullptr;
    ProgresBarControl* bar = nullptr;
};

} // namespace screens_test
