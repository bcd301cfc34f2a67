#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/binary_date_time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "garage/ButtonControl.h"
#include "garage/GarageControl.h"
#include "garage/SubGarageControl.h"
#include "garage/VIPCommandLine.h"
#include "garage/VIPPanelControl.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "screens/HomePanelControl.h"
#include "shared/ContentErrors.h"
#include "taxi/CarChanger.h"
#include "taxi/TargetWalker.h"
#include "tests/core/shipped_game_test.h"
#include "tests/engine/scoped_services.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The real game scene built from the real data, headless (no renderer, no sound), with pointer
/// input through the event system, in-memory progress and a scripted advert host.
class GameSceneWiringTest : public ShippedGameTest {
protected:
    GameSceneWiringTest() {
        services_.use(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::ClosedEarly));
        engine::Screen::setSize(1080, 1920);
        engine::prefs().setInt("CurrentLevel", 1);
    }
    ~GameSceneWiringTest() override {
        world_.reset();
        VIPCommandLine::requested = VIPCommandLine::Action::None;
        engine::Screen::setSize(540, 960);
    }

    /// Starts the app as the front end does: the start-up scene, which hands over to the game scene.
    void startGame() {
        world_.reset(); // the app-wide services of an earlier run go first
        // The fixed seed makes the random choices drawn from the world the same on each run.
        world_ = std::make_unique<engine::World>(engine::World::Options{.seed = 5});
        // Systems and scenes must be registered before the load, which looks the start scene up by
        // name.
        installGameSystems(*world_, nullptr, nullptr);
        registerGameScenes(*world_, data());
        world_->loadSceneNow(kStartScene);
        // Two frames give the start-up scene time to hand over to the game scene, which the
        // assertion below confirms.
        run(2 * kFrame);
        ASSERT_NE(GameManager::Instance, nullptr) << "the game scene is loaded";
    }
    /// Starts the game and lets the splash go by, leaving the home screen over the waiting level.
    void startAtHome() {
        startGame();
        run(4.5f);
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient slightly under a whole
        // number loses no step: run(0.1f) makes 6 steps and run(1.3f) makes 78.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world_->step(kFrame);
        }
    }
    /// Presses and releases the pointer on an element, as a player's tap.
    void tap(const engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        // Lay the canvases out as a drawn frame would, so the element is where the player sees it.
        world_->system<engine::EventSystem>()->raycast({0, 0});
        const engine::Vec2 at = element->getComponent<engine::RectTransform>()->screenPosition();
        auto* input = world_->system<engine::Input>();
        // Press and release each get a step of their own, so the game sees one frame with the
        // pointer down and then one with it up. Both use the position taken before the press, even
        // if the element moves in between.
        input->pressPointer(at);
        world_->step(kFrame);
        input->releasePointer(at);
        world_->step(kFrame);
    }
    static engine::GameObject* homeButton(std::string_view name) {
        // The search covers only what lies below the home panel. A name that is not found is
        // caught by the null check in tap().
        return HomePanelControl::Instance->transform().findDescendant(name);
    }
    static TargetWalker& taxi() { return *GameManager::Instance->Car; }
    /// The body the taxi shows: its lit sprite while its lights are on.
    static const engine::Sprite& wornBody(const CarCatalogue::Car& car) {
        // Going through this keeps the body checks valid whether the level starts with the lights
        // on or off.
        return taxi().CarLightShadow->activeSelf() ? car.lightOn : car.lightOff;
    }
    static const engine::Sprite& taxiBody() {
        return taxi().gameObject().getComponent<engine::SpriteRenderer>()->sprite;
    }
    static const engine::Sprite& taxiShadow() {
        return taxi().CarShadow->getComponent<engine::SpriteRenderer>()->sprite;
    }
    static const CarCatalogue& cars() { return *data().cars; }
    static void storeHoursAgo(double hours) {
        // The hours may be fractional: they are held as a double count of 3600-second units and
        // then cast to the system clock's own ticks, so 18.5 means 18 hours 30 minutes ago.
        const auto then = std::chrono::system_clock::now() -
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double, std::ratio<3600>>(hours));
        engine::prefs().setString("sysString", engine::binary_date_time::toText(then));
    }

    std::unique_ptr<engine::World> world_;

private:
    engine::test::ScopedServices services_;
};

// Left alone on a fresh store the level waits: no crash, no game counted, the taxi at its start.
// The first hold on the screen sets it going.
TEST_F(GameSceneWiringTest, TaxiStandsAtTheStartUntilTheFirstTouch) {
    startGame();
    TargetWalker& car = taxi();
    const engine::Vec3 start = car.transform().position();
    // Thirty seconds are 1800 steps, far longer than the 4.5 seconds startAtHome() allows for the
    // splash, so the wait also covers time spent on the home screen.
    run(30.0f);
    EXPECT_FALSE(car.GameOver);
    EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 0);
    EXPECT_NEAR(engine::distance(car.transform().position(), start), 0, 1e-4f);
    EXPECT_EQ(car.m_speed, 0);

    auto* input = world_->system<engine::Input>();
    const engine::Vec2 middle{540, 1150}; // the screen is 1080x1920
    input->pressPointer(middle);
    run(1.0f);
    input->releasePointer(middle);
    world_->step(kFrame);
    EXPECT_GT(engine::distance(car.transform().position(), start), 2.0f);
    run(1.0f);
    // A stopping taxi is accepted too, since its speed may then be below m_MinSpeed.
    EXPECT_TRUE(car.m_speed >= car.m_MinSpeed || car.stopAction)
        << "after the first touch it brakes to the slow roll";
}

// The first crossings' traffic starts as the level first shows: under the splash of the first load no
// vehicle is out, so the taxi meets them as it does on a level that follows another, where they come out
// as the level loads.
TEST_F(GameSceneWiringTest, TrafficStartsAsTheLevelFirstShows) {
    const auto vehiclesOut = [] {
        const engine::Transform& cars = GameManager::Instance->RG->EnemyCarsContainer->transform();
        int out = 0;
        for (std::size_t i = 0; i < cars.childCount(); ++i) {
            out += cars.getChild(i).gameObject().activeInHierarchy() ? 1 : 0;
        }
        return out;
    };
    startGame();
    run(3.8f);
    EXPECT_EQ(vehiclesOut(), 0) << "under the splash";
    run(0.4f);
    EXPECT_GT(vehiclesOut(), 0) << "once the splash has gone";
    world_->loadSceneNow(kGameScene);
    run(2 * kFrame);
    EXPECT_GT(vehiclesOut(), 0) << "on the next load";
}

TEST_F(GameSceneWiringTest, HomeGarageButtonOpensTheGarageAndBackReturnsToTheWaitingLevel) {
    startAtHome();
    engine::GameObject* garage = GameCanvasControl::Instance->Garage.get();
    ASSERT_NE(garage, nullptr) << "the HUD knows the garage";
    ASSERT_FALSE(garage->activeSelf());
    EXPECT_EQ(garage->transform().localScale().x, 1.25f) << "scaled by the scene set-up";

    tap(homeButton("Garage"));
    run(0.5f);
    ASSERT_TRUE(garage->activeInHierarchy());
    // The singleton is compared only after opening, and must be the component on the very object
    // the HUD refers to.
    EXPECT_EQ(GarageControl::Instance, garage->getComponent<GarageControl>());
    EXPECT_NEAR(garage->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_EQ(GarageControl::Instance->SelectedSubPanelNumber, 0) << "normal car 0 is on the first page";
    EXPECT_TRUE(HomePanelControl::Instance->gameObject().activeSelf());
    EXPECT_FALSE(taxi().TouchDetected) << "the tap stays on the button";

    // A tap anywhere on the open garage does not reach the waiting level under it.
    auto* input = world_->system<engine::Input>();
    const engine::Vec2 middle{540, 1100};
    input->pressPointer(middle);
    // The pointer is still down during this check, so a press passing through to the level would
    // show here rather than be hidden by the release.
    run(0.2f);
    EXPECT_FALSE(taxi().TouchDetected);
    input->releasePointer(middle);
    run(0.2f);

    tap(garage->transform().findDescendant("Back Button"));
    EXPECT_FALSE(garage->activeSelf());
    // Closing must put the scale back from 1.1 to 1.25, the value it had before the first opening.
    EXPECT_EQ(garage->transform().localScale().x, 1.25f);
    ASSERT_TRUE(HomePanelControl::Instance->gameObject().activeSelf()) << "back on the home screen";
    EXPECT_FALSE(taxi().TouchDetected);

    // The level still waits for its first touch, which now reaches the taxi.
    input->pressPointer(middle);
    run(0.2f);
    EXPECT_TRUE(taxi().TouchDetected);
    input->releasePointer(middle);
}

TEST_F(GameSceneWiringTest, TaxiWearsTheStoredCarAtSceneStart) {
    struct Case {
        const char* type;
        int id;
    };
    for (Case c : {Case{"NormalCar", 0}, Case{"NormalCar", 4}, Case{"VideoCar", 2}, Case{"VIPCar", 0},
                   Case{"VIPCar", 1}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        // The car is stored before startGame(), and each case starts the game afresh, because this
        // test covers dressing at scene start and not a change during play.
        engine::prefs().setString("CarType", c.type);
        engine::prefs().setInt("CarId", c.id);
        startGame();
        const std::string type = c.type;
        const auto& family = type == "NormalCar"  ? cars().normal
                             : type == "VideoCar" ? cars().video
                                                  : cars().vip;
        // CarId is an index into the chosen family, not into the whole catalogue: id 0 is a
        // different car for NormalCar and VIPCar.
        const CarCatalogue::Car& car = family[static_cast<std::size_t>(c.id)];
        EXPECT_EQ(taxiBody(), wornBody(car));
        EXPECT_EQ(taxi().LightOffSprite, car.lightOff);
        EXPECT_EQ(taxi().LightOnSprite, car.lightOn);
        // Every normal car takes the first normal car's shadow.
        EXPECT_EQ(taxiShadow(), type == "NormalCar" ? cars().normal[0].shadow : car.shadow);
        const auto* changer = taxi().gameObject().getComponent<CarChanger>();
        // The loop below indexes by VIP car id, so there must be one object for each VIP car in
        // the catalogue.
        ASSERT_EQ(changer->VIPOObjectToActivate.size(), cars().vip.size());
        for (std::size_t i = 0; i < changer->VIPOObjectToActivate.size(); ++i) {
            // With VIPCar 1 only object 1 is active; with NormalCar or VideoCar none is, even when
            // the id would match an index.
            EXPECT_EQ(changer->VIPOObjectToActivate[i]->activeSelf(),
                      type == "VIPCar" && static_cast<int>(i) == c.id);
        }
        // Smoke is off for VIP car 1 alone; VIP car 0 keeps it, as do the normal and video cars.
        EXPECT_EQ(changer->CarSmoke->activeSelf(), !(type == "VIPCar" && c.id == 1));
    }
}

TEST_F(GameSceneWiringTest, SelectingAnOwnedCarInTheGarageReDressesTheTaxi) {
    // Ownership is stored before the start so that car 3 is already unlocked when the garage
    // opens. Car 4 gets no such entry and serves as the locked one below.
    engine::prefs().setInt("NormalCar3", 1);
    startAtHome();
    ASSERT_EQ(taxiBody(), wornBody(cars().normal[0]));
    tap(homeButton("Garage"));
    run(0.5f);
    ASSERT_NE(GarageControl::Instance, nullptr) << "the garage opened";
    SubGarageControl& firstPage = *GarageControl::Instance->subPanel(0);
    ButtonControl& owned = *firstPage.CarButtons[3];
    // Confirms that the button's place on the page equals its car id, which the sprite checks
    // below depend on.
    ASSERT_EQ(owned.CarId, 3);
    tap(&owned.gameObject());
    run(0.5f);
    EXPECT_EQ(engine::prefs().getString("CarType"), "NormalCar");
    EXPECT_EQ(engine::prefs().getInt("CarId"), 3);
    EXPECT_EQ(taxiBody(), wornBody(cars().normal[3]));
    EXPECT_EQ(taxi().LightOnSprite, cars().normal[3].lightOn);

    // A locked car changes nothing.
    ButtonControl& locked = *firstPage.CarButtons[4];
    // Makes sure the button really is locked; otherwise the unchanged car would prove nothing.
    ASSERT_FALSE(locked.isUnlocked);
    tap(&locked.gameObject());
    run(0.5f);
    // The expected car is 3, the one selected above, so a refused tap must neither select car 4
    // nor fall back to car 0.
    EXPECT_EQ(engine::prefs().getInt("CarId"), 3);
    EXPECT_EQ(taxiBody(), wornBody(cars().normal[3]));
}

TEST_F(GameSceneWiringTest, HomeVIPButtonOpensTheOffer) {
    startAtHome();
    tap(homeButton("VIP"));
    run(0.5f);
    VIPPanelControl* offer = VIPPanelControl::Instance;
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->gameObject().activeInHierarchy());
    const engine::GameObject* garage = GameCanvasControl::Instance->Garage.get();
    // Both buttons sit on the home panel, so this also shows that the VIP one does not open the
    // garage.
    EXPECT_TRUE(garage && !garage->activeSelf());
    EXPECT_FALSE(taxi().TouchDetected);
    tap(offer->transform().findDescendant("Close Button"));
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_TRUE(HomePanelControl::Instance->gameObject().activeSelf());
}

TEST_F(GameSceneWiringTest, VIPGrantAtStartShowsTheActivatedPanelThenTheGift) {
    // The request must be set before startGame(), since the grant is handled while the scene
    // starts.
    VIPCommandLine::requested = VIPCommandLine::Action::Start;
    startGame();
    GameManager& manager = *GameManager::Instance;
    EXPECT_EQ(engine::prefs().getInt("VIP"), 1);
    EXPECT_TRUE(manager.VIPActivatePanel->activeSelf());
    EXPECT_FALSE(manager.VIPGiftPanel->activeSelf());
    // The gift must still be hidden after these 78 steps and shown after 6 more, which places its
    // appearance between 1.3 and 1.4 seconds after startGame() returns.
    run(1.3f);
    EXPECT_FALSE(manager.VIPGiftPanel->activeSelf());
    run(0.1f);
    EXPECT_TRUE(manager.VIPGiftPanel->activeSelf());

    // The gift is collected in the scene after the splash, with its money effects.
    manager.VIPActivatePanel->setActive(false);
    // With the 1.4 seconds already run this makes 4.4, about the 4.5 seconds that startAtHome()
    // waits for the splash.
    run(3.0f);
    // The balance is read just before the tap, so the check measures the gift's 250 alone,
    // whatever the store held by then.
    const int cash = engine::prefs().getInt("Cash");
    tap(manager.VIPGiftPanel->transform().findDescendant("Collect Button"));
    EXPECT_EQ(engine::prefs().getInt("Cash"), cash + 250);
    EXPECT_NE(world_->find("Money Text"), nullptr);
    EXPECT_NE(world_->find("Money Particle"), nullptr);
    // Collecting does not have to close the panel at once; it must be gone within these 2.5
    // seconds.
    run(2.5f);
    EXPECT_FALSE(manager.VIPGiftPanel->activeSelf());
}

TEST_F(GameSceneWiringTest, GiftAtStartComesEighteenHoursAfterTheLastOne) {
    struct Case {
        double hoursAgo;
        bool gift;
    };
    // The two times lie half an hour either side of the 18-hour limit.
    for (Case c : {Case{18.5, true}, Case{17.5, false}}) {
        SCOPED_TRACE(c.hoursAgo);
        // VIP is already set and no start request is made, so the gift depends on the stored time
        // alone and the activated panel must stay hidden.
        engine::prefs().setInt("VIP", 1);
        storeHoursAgo(c.hoursAgo);
        startGame();
        EXPECT_EQ(GameManager::Instance->VIPGiftPanel->activeSelf(), c.gift);
        EXPECT_FALSE(GameManager::Instance->VIPActivatePanel->activeSelf());
    }
}

TEST_F(GameSceneWiringTest, MusicPlaysOnceTheTaxiIsWired) {
    startAtHome();
    ASSERT_TRUE(AudioManager::Instance);
    ASSERT_TRUE(AudioManager::Instance->ASBG);
    EXPECT_FLOAT_EQ(AudioManager::Instance->ASBG->volume(), 0.15f);
}

} // namespace
