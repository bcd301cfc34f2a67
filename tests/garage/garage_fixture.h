/*
 * Sets up the scene that garage tests share, and takes it apart in the right order. The catalogue
 * is loaded once per test suite, while services, network hooks and the world belong to a single
 * test. The constructor installs the services and hooks; the test then fills the store and calls
 * build(), which makes the objects and sets the pointers that the accessors follow; open() and
 * run() move time forward.
 */
#pragma once

#include "core/GameManager.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "garage/ButtonControl.h"
#include "garage/CarCatalogue.h"
#include "garage/GarageArt.h"
#include "garage/GarageControl.h"
#include "garage/GarageScreens.h"
#include "garage/SelectedCarPanelControl.h"
#include "garage/SubGarageControl.h"
#include "platform/AdsManagerInfo.h"
#include "platform/NetworkAccess.h"
#include "shared/ContentErrors.h"
#include "taxi/CarChanger.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/scoped_services.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

inline const std::filesystem::path kGarageSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

/// The game scene as far as the garage sees it: a canvas with the garage screens built from the real
/// catalogue, a GameManager (no level) holding the VIP panels, a taxi dressed by the catalogue, the
/// advert bridge on a scripted host, in-memory progress and recorded haptics.
class GarageFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ContentErrors errors;
        // release() hands the catalogue to a plain static pointer, so TearDownTestSuite() has to
        // delete it.
        catalogue_ = CarCatalogue::load(kGarageSourceRoot, errors).release();
        ASSERT_TRUE(errors.empty()) << errors.messages().front();
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
    }

    GarageFixture() {
        // services_ owns the objects; these pointers are only for looking at them and setting
        // replies.
        haptics = &services_.use(std::make_unique<engine::RecordingHaptics>());
        host = &services_.use(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Rewarded));
        engine::Screen::setSize(1080, 1920);
        previousReachable_ = NetworkAccess::reachable;
        previousOpen_ = NetworkAccess::openPage;
        // The hooks are static and capture this fixture, so they must be replaced before it dies;
        // the destructor puts the saved ones back.
        NetworkAccess::reachable = [this] { return online; };
        NetworkAccess::openPage = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
    }
    ~GarageFixture() override {
        // The world goes first by hand: services_ is declared after world_, so it would otherwise
        // be destroyed while the world's objects still exist.
        world_.reset();
        NetworkAccess::reachable = previousReachable_;
        NetworkAccess::openPage = previousOpen_;
        engine::Screen::setSize(540, 960);
    }

    /// Builds the scene (after the test has prepared the store).
    void build() {
        engine::World& w = *world_;
        w.createObject("AdsManager").addComponent<AdsManagerInfo>();
        manager = &w.createObject("GameManager").addComponent<GameManager>(GameManager::LevelTemplates{});
        engine::GameObject& canvas = w.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::RectTransform>().stretch();
        ContentErrors errors;
        const GarageArt art = GarageArt::load(kGarageSourceRoot / "assets" / "art", errors);
        ASSERT_TRUE(errors.empty());
        screens = BuildGarageScreens(w, canvas.transform(), *catalogue_, art);
        manager->VIPActivatePanel = screens.vipActivatePanel;
        manager->VIPGiftPanel = screens.giftPanel;

        engine::GameObject& car = w.createObject("Car");
        car.setTag("Car");
        car.addComponent<engine::SpriteRenderer>();
        auto& walker = car.addComponent<TargetWalker>();
        // There is no level to drive through, so the walker stays off and serves only to carry the
        // taxi's parts.
        walker.setEnabled(false);
        walker.CarShadow = w.createObject("CarShadow", &car.transform());
        walker.CarShadow->addComponent<engine::SpriteRenderer>();
        walker.CarLightShadow = w.createObject("CarLightShadow", &car.transform());
        walker.CarLightShadow->addComponent<engine::SpriteRenderer>();
        changer = &car.addComponent<CarChanger>();
        changer->Car = walker;
        // dress() supplies the catalogue's art to the changer, so it comes before ChangeCar(),
        // which puts a car on the taxi.
        catalogue_->dress(*changer, car);
        changer->ChangeCar();
        manager->Car = walker;
        taxi = &car;
    }

    /// Opens the garage and lets it settle.
    void open() {
        screens.garagePanel->setActive(true);
        run(0.5f);
    }
    /// Runs `seconds` of frames of `dt`.
    void run(float seconds, float dt = 1.0f / 60) {
        // The small margin keeps rounding in the summed t from adding a frame: run(0.1f) takes 6
        // steps of 1/60 s. A length between frames is rounded up.
        for (float t = 0; t < seconds - 1e-6f; t += dt) {
            world_->step(dt);
        }
    }
    GarageControl& garage() { return *screens.garage; }
    SubGarageControl& page(int i) { return *garage().subPanel(i); }
    ButtonControl& button(int pageIndex, int i) {
        return *page(pageIndex).CarButtons[static_cast<std::size_t>(i)];
    }
    const engine::Sprite& taxiBody() const { return taxi->getComponent<engine::SpriteRenderer>()->sprite; }
    static const CarCatalogue& catalogue() { return *catalogue_; }

    // Replacing the world leaves manager, changer and taxi pointing at destroyed objects until
    // build() sets them again.
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
    GarageScreens screens;
    GameManager* manager = nullptr;
    CarChanger* changer = nullptr;
    engine::GameObject* taxi = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
    engine::ScriptedHost* host = nullptr;
    bool online = true;
    std::vector<std::string> opened;

private:
    static inline CarCatalogue* catalogue_ = nullptr;
    engine::test::ScopedServices services_;
    std::function<bool()> previousReachable_;
    std::function<bool(std::string_view)> previousOpen_;
};
