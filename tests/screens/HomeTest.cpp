/*
 * Drives the home screen, the splash, the canvas that outlives scene loads and the start scene
 * without a display. Most tests build a ScreensScene from saved values, call the same entry points
 * as the game and let simulated time pass, then read positions, active flags and running tweens.
 * Frames are a sixtieth of a second, so a timed change is checked once shortly before it is due
 * and once shortly after. The scene tests register builder functions under an index and load them
 * directly.
 */
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/CanvasSplash.h"
#include "screens/HomePanelCanvasControl.h"
#include "screens/StartSceneControl.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>
#include <string>

using screens_test::ScreensScene;

namespace {

/// Every counted normal car (2 to 17) unlocked except `locked`.
engine::PrefMap allCounted(engine::PrefMap prefs, int locked = -1) {
    // The map is a copy, so other keys such as Cash pass through. The default of -1 matches no car
    // and unlocks them all; with 17, NormalCar17 is 0 and cars 2 to 16 are 1.
    for (int i = 2; i <= 17; ++i) {
        prefs["NormalCar" + std::to_string(i)] = i == locked ? 0 : 1;
    }
    return prefs;
}

} // namespace

TEST(HomePanelControl, NotificationMark) {
    // Either of two things lights the mark: at least 1000 cash while a counted car is still
    // locked, or the VIP indicator, which works even with no cash. So 999 gives nothing, 1000
    // does, and 1000 with every counted car unlocked gives nothing again.
    const struct {
        engine::PrefMap prefs;
        bool mark;
    } cases[] = {
        {{{"Cash", 999}}, false},
        {{{"Cash", 1000}}, true},
        {allCounted({{"Cash", 1000}}), false},
        {allCounted({{"Cash", 1000}, {"IndicatorForVIP", 1}}), true},
        {{{"Cash", 0}, {"IndicatorForVIP", 1}}, true},
        // The first two cars are not counted; one locked counted car is enough.
        {allCounted({{"Cash", 5000}, {"NormalCar0", 0}, {"NormalCar1", 0}}), false},
        {allCounted({{"Cash", 5000}}, 17), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ScreensScene scene(cases[i].prefs);
        scene.home->CheckForButtonState();
        EXPECT_EQ(scene.home->IndicatorPanel->activeSelf(), cases[i].mark) << "case " << i;
    }
}

TEST(HomePanelControl, ButtonsSlideIn50MillisecondsApart) {
    ScreensScene scene; // the HUD's activation showed the home screen
    ASSERT_EQ(scene.home->LeftSideButtons.size(), 4u);
    auto x = [&](std::size_t i) {
        return scene.home->LeftSideButtons[i]
            ->gameObject()
            .getComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    };
    // Button 3 waits 3 × 50 ms = 150 ms, so after nine frames it alone must still be where it
    // began, while button 2, due at 100 ms, has moved. Two more frames set button 3 going.
    const float start = x(3);
    scene.run(0.15f); // nine frames: the last button's delay is just over
    EXPECT_NE(x(0), start);
    EXPECT_NE(x(2), start);
    EXPECT_EQ(x(3), start);
    scene.run(2.0f / 60.0f);
    EXPECT_NE(x(3), start);
    // By now the last button has had more than half a second since its delay ended, so all four
    // must have arrived.
    scene.run(0.5f);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(x(i), 160, 0.01f);
    }
    EXPECT_TRUE(scene.world.tweens().has("TaptextAnimation"));
}

TEST(HomePanelControl, SlidesOutAndIsGoneHalfASecondAfterTheFirstTouch) {
    ScreensScene scene;
    // Lets the slide in finish, so the way out starts from buttons at rest.
    scene.run(1.0f);
    scene.hud->ActivateGameCanvas();
    scene.hud->HideCityPanel();
    EXPECT_FALSE(scene.world.tweens().has("TaptextAnimation"));
    // The two runs stand on either side of the half second: at 0.45 s the screen is still active,
    // at 0.55 s it is not. The buttons end at -160, the mirror of their resting place at 160.
    scene.run(0.45f);
    EXPECT_TRUE(scene.home->gameObject().activeSelf());
    scene.run(0.1f);
    EXPECT_FALSE(scene.home->gameObject().activeSelf());
    EXPECT_NEAR(scene.home->LeftSideButtons[0]
                    ->gameObject()
                    .getComponent<engine::RectTransform>()
                    ->anchoredPosition.x,
                -160, 0.01f);
}

// HideCityPanel is not called before the crash, so the end of the run itself has to clear away the
// home screen and the city intro.
TEST(HomePanelControl, ACrashBeforeTheFirstTouchTakesTheHomeScreenAndIntroAway) {
    ScreensScene scene;
    scene.hud->ActivateGameCanvas();
    scene.run(1.0f);
    // The flag is set by hand before the call because no real collision happens in this scene.
    scene.car->GameOver = true;
    scene.hud->CarDieOrFinishActivity();
    scene.run(0.6f);
    EXPECT_FALSE(scene.home->gameObject().activeSelf());
    EXPECT_EQ(scene.hud->CityNameText->color.a, 0);
    EXPECT_FALSE(scene.hud->CityNameImage->gameObject().activeSelf());
    // After a second chance the first touch still starts the progress bar, and the intro stays away.
    scene.hud->HideCityPanel();
    // Long enough for a home screen brought back by mistake to show up as active.
    scene.run(0.6f);
    EXPECT_FALSE(scene.home->gameObject().activeSelf());
}

TEST(CanvasSplash, TabletOrPhoneSplashByScreenShapeForFourSeconds) {
    const struct {
        int width, height;
        bool tablet;
    } cases[] = {{1536, 2048, true}, {1080, 1920, false}, {1080, 2160, false}};
    for (const auto& c : cases) {
        ScreensScene scene({}, c.width, c.height);
        buildHomePanelCanvas(scene.world, scene.art);
        auto* splash = scene.world.find("Splash")->getComponent<CanvasSplash>();
        EXPECT_EQ(splash->iPadSplash->activeSelf(), c.tablet);
        EXPECT_EQ(splash->iPhoneSplash->activeSelf(), !c.tablet);
        EXPECT_TRUE(splash->SecondSplash->activeSelf());
        // 3.9 s and then 4.1 s in total, on either side of the four seconds.
        scene.run(3.9f);
        EXPECT_TRUE(splash->gameObject().activeSelf());
        scene.run(0.2f);
        EXPECT_FALSE(splash->gameObject().activeSelf());
    }
}

TEST(HomePanelCanvasControl, OneCanvasSurvivesEverySceneLoad) {
    ScreensScene scene;
    scene.world.registerScene(1, "Game", [&scene](engine::World& w) { buildHomePanelCanvas(w, scene.art); });
    scene.world.loadSceneNow(1);
    HomePanelCanvasControl* first = HomePanelCanvasControl::Instance;
    ASSERT_NE(first, nullptr);
    // The second load builds the canvas again. Instance must still point to the first one, and the
    // count below shows that the second did not stay on unnoticed beside it.
    scene.world.loadSceneNow(1);
    scene.run(0.1f);
    EXPECT_EQ(HomePanelCanvasControl::Instance, first);
    int canvases = 0;
    for (engine::GameObject* o : scene.world.objects()) {
        canvases += o->getComponent<HomePanelCanvasControl>() != nullptr;
    }
    EXPECT_EQ(canvases, 1);
}

TEST(StartSceneControl, HandsOverToTheGameSceneAtOnce) {
    ScreensScene scene;
    bool gameBuilt = false;
    scene.world.registerScene(0, "Start", [&scene](engine::World& w) { buildStartScene(w, scene.art); });
    scene.world.registerScene(1, "Game", [&gameBuilt](engine::World&) { gameBuilt = true; });
    scene.world.loadSceneNow(0);
    for (engine::GameObject* o : scene.world.objects()) {
        // rfind from position 0 can match only at the start, so this is a test for the prefix. It
        // runs before the step, while the start scene is still loaded.
        if (o->name().rfind("splash_", 0) == 0) {
            EXPECT_FALSE(o->activeSelf()) << o->name();
        }
    }
    // A single frame has to be enough for the handover.
    scene.world.step(1.0f / 60.0f);
    EXPECT_TRUE(gameBuilt);
    EXPECT_EQ(scene.world.activeScene(), 1);
}
