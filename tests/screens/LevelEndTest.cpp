/*
 * Drives the panel shown at the end of a run through its views, level completed, second chance
 * offer and restart, and checks the cash and game counts that each path stores. The view tests set
 * the car's flags, report the end through CarDieOrFinishActivity and then run the world for
 * measured stretches, so their run lengths are tied to the panel's delays, its five-second
 * countdown and the two-second wait after a video. Helpers read the open view from active flags
 * and scales and count video requests in the scripted host's log. CrashScene adds a manager and an
 * occupied crossing, for the tests in which the run goes on after a crash.
 */
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/world_text.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/CashAnimation.h"
#include "screens_fixture.h"
#include "text/LangMgr.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

using screens_test::ScreensScene;

namespace {

enum class View { None, Completed, Offer, Restart };

// The final button is active in both the completed and the restart view, so the scale of the tips
// panel tells them apart. The offer is looked at only while that button is off. Views grow in by
// scale, hence the 0.5 threshold: an offer at scale 0.4 still reads as None.
View viewOf(const ScreensScene& s) {
    if (s.finalButton().activeSelf()) {
        return s.panel->TipsEarnedPanel->transform().localScale().x > 0.5f ? View::Completed : View::Restart;
    }
    return s.offer().transform().localScale().x > 0.5f ? View::Offer : View::None;
}

/// Rewarded videos asked of the host so far.
int videosAsked(const ScreensScene& s) {
    return static_cast<int>(std::count(s.host->sent().begin(), s.host->sent().end(), R"({"cmd":"6"})"));
}

/// A tap on the middle of a canvas element, as a finger gives it.
void tap(ScreensScene& s, const engine::GameObject& target) {
    auto* input = s.world.system<engine::Input>();
    // The input and event systems are added at the first tap if the scene has no input yet; later
    // taps reuse them.
    if (!input) {
        input = &s.world.addSystem<engine::Input>(s.world);
        s.world.addSystem<engine::EventSystem>(s.world);
    }
    const auto* rect = target.getComponent<engine::RectTransform>();
    // This leaves only the helper, not the calling test, which carries on with the failure
    // recorded.
    ASSERT_NE(rect, nullptr);
    const engine::Rect r = rect->rect();
    const engine::Vec2 at = rect->localToScreen().apply({r.x + r.width / 2, r.y + r.height / 2});
    // Press and release fall in separate frames, so the event system gets an update with the
    // pointer down and another with it up.
    input->pressPointer(at);
    s.run(1.0f / 60);
    input->releasePointer(at);
    s.run(1.0f / 60);
}

/// A level completed with `earned` cash in the run, the panel opened after its delay.
void completeLevel(ScreensScene& s, std::int32_t earned) {
    s.hud->ActivateGameCanvas();
    s.hud->updateCashAmount(earned);
    s.car->LevelComplete = true;
    s.hud->CarDieOrFinishActivity();
    s.run(3.0f);
}

// Relies on the label being the button's first child.
std::string finalText(const ScreensScene& s) {
    return s.finalButton().transform().children().front()->gameObject().getComponent<engine::Text>()->text;
}

} // namespace

TEST(GameOverPanelControl, OpensOneOfThreeViewsAfterItsDelay) {
    // Completion decides first. A failed run gets the offer only with at least one passenger
    // dropped and no second chance taken; with either condition missing it goes straight to the
    // restart view.
    const struct {
        bool complete;
        int dropped;
        bool taken;
        float delay;
        View view;
    } cases[] = {
        {true, 3, false, 1.6f, View::Completed},
        {false, 1, false, 1.25f, View::Offer},
        {false, 0, false, 1.25f, View::Restart},
        {false, 2, true, 1.25f, View::Restart},
    };
    for (const auto& c : cases) {
        ScreensScene scene({{"CurrentLevel", 6}});
        scene.hud->ActivateGameCanvas();
        scene.car->LevelComplete = c.complete;
        scene.car->MenDropped = c.dropped;
        scene.panel->secondChanceTaken = c.taken;
        scene.hud->CarDieOrFinishActivity();
        // Stops 0.05 seconds short of the delay, at 1.55 or 1.2 seconds, to show that neither view
        // nor backdrop comes early. The 0.4 seconds that follow cross the delay and let the view
        // grow past half size.
        scene.run(c.delay - 0.05f);
        EXPECT_EQ(viewOf(scene), View::None) << "nothing before " << c.delay;
        EXPECT_EQ(scene.panel->gameObject().getComponent<engine::Image>()->color.a, 0);
        scene.run(0.4f);
        EXPECT_EQ(viewOf(scene), c.view) << "complete " << c.complete << " dropped " << c.dropped;
        EXPECT_FLOAT_EQ(scene.panel->gameObject().getComponent<engine::Image>()->color.a, 0.75f);
        EXPECT_TRUE(scene.panel->CashTextPanel->activeSelf());
        if (c.view == View::Completed) {
            EXPECT_EQ(finalText(scene), LangMgr::Instance().getWord("TAP TO CONTINUE"));
            // The stored level is 6 and the text says 5: at this point CurrentLevel is already the
            // next level, and the panel names the one just passed.
            EXPECT_EQ(scene.panel->CompleteLevelText->text,
                      LangMgr::Instance().getWord("LEVEL ") + "5" + LangMgr::Instance().getWord(" COMPLETE"));
        } else if (c.view == View::Restart) {
            EXPECT_EQ(finalText(scene), LangMgr::Instance().getWord("TAP TO RESTART"));
        }
        // An open offer is not yet a finished game, so the count stays at 0 until the run is
        // really over.
        EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), c.view == View::Offer ? 0 : 1);
    }
}

// No passenger is dropped, so the restart view opens directly after 1.25 seconds. With nothing
// earned the text is hidden through its alpha, not by switching its object off.
TEST(GameOverPanelControl, RestartViewShowsTheRunsCashOnlyWhenSomeWasEarned) {
    for (int earned : {0, 45}) {
        ScreensScene scene;
        scene.hud->ActivateGameCanvas();
        if (earned > 0) {
            scene.hud->updateCashAmount(earned);
        }
        scene.hud->CarDieOrFinishActivity();
        scene.run(1.7f);
        ASSERT_EQ(viewOf(scene), View::Restart);
        EXPECT_EQ(scene.panel->RestartCollectedText->color.a, earned > 0 ? 1.0f : 0.0f);
        if (earned > 0) {
            EXPECT_EQ(scene.panel->RestartCollectedText->text, "$45");
        }
    }
}

// Two counts are kept, one in the preferences and one in the device object, and both must
// saturate. From the limit less one a game brings them to the limit; at the limit they stay, where
// a plain increment would overflow a signed int.
TEST(GameOverPanelControl, TheGamesPlayedCountsStopAtTheIntegerLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const int stored : {kMax - 1, kMax}) {
        ScreensScene scene({{"GamesPlayed", stored}});
        scene.device->GamesPlayed = stored;
        scene.hud->ActivateGameCanvas();
        scene.hud->CarDieOrFinishActivity();
        scene.run(1.7f);
        ASSERT_EQ(viewOf(scene), View::Restart);
        EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), kMax) << stored;
        EXPECT_EQ(scene.device->GamesPlayed, kMax) << stored;
    }
}

TEST(GameOverPanelControl, CountdownRunsFiveSecondsThenTheRestartViewOpens) {
    ScreensScene scene;
    scene.hud->ActivateGameCanvas();
    scene.car->MenDropped = 1;
    scene.hud->CarDieOrFinishActivity();
    scene.run(1.25f + 0.3f); // the offer has scaled in: the countdown starts
    ASSERT_EQ(viewOf(scene), View::Offer);
    EXPECT_TRUE(scene.panel->activateTimer);
    // Marked as soon as the offer is shown, not when it is accepted, so a run gets at most one
    // offer even if the player lets it pass.
    EXPECT_TRUE(scene.panel->secondChanceTaken);
    EXPECT_EQ(scene.decline().transform().localScale().x, 0) << "decline button not yet";
    scene.run(0.6f);
    EXPECT_EQ(scene.decline().transform().localScale().x, 1) << "decline button half a second in";
    // The circle empties evenly over five seconds: 1 - 0.6/5 = 0.88 here and 1 - 2.6/5 = 0.48
    // after two more seconds. The tolerance of 0.02 stands for a tenth of a second of frame
    // timing.
    EXPECT_NEAR(scene.panel->FillCircle->fillAmount, 1 - 0.6f / 5, 0.02f);
    scene.run(2.0f);
    EXPECT_NEAR(scene.panel->FillCircle->fillAmount, 1 - 2.6f / 5, 0.02f);
    EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 0);
    // Brings the countdown to 5.1 seconds, just past its end; the restart view then needs the
    // extra 0.3 seconds below to grow in.
    scene.run(2.5f);
    EXPECT_FALSE(scene.panel->activateTimer);
    EXPECT_LE(scene.panel->FillCircle->fillAmount, 0.0f);
    scene.run(0.3f);
    EXPECT_EQ(viewOf(scene), View::Restart);
    EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 1);
}

TEST(GameOverPanelControl, DecliningOpensTheRestartView) {
    ScreensScene scene;
    scene.hud->ActivateGameCanvas();
    scene.car->MenDropped = 1;
    scene.hud->CarDieOrFinishActivity();
    // The offer is in at about 1.55 seconds and its decline button half a second later, so at 2.5
    // seconds a player could press it.
    scene.run(2.5f);
    scene.panel->OnNoThanksButtonPressed();
    scene.run(0.3f);
    EXPECT_EQ(viewOf(scene), View::Restart);
    EXPECT_EQ(scene.offer().transform().localScale().x, 0);
}

namespace {

/// A crash after one delivery in a scene with the manager, a crossing with two vehicles and a camera.
struct CrashScene : ScreensScene {
    CrashScene() {
        auto& managerObject = world.createObject("GameManager");
        manager = &managerObject.addComponent<GameManager>();
        manager->GCC = *hud;
        manager->Car = *car;
        manager->MC = world.createObject("Camera Follow").addComponent<Cam>();
        auto& crossingObject = world.createObject("Crossing");
        crossing = &crossingObject.addComponent<CrossingControl>();
        auto& laneObject = world.createObject("Lane", &crossingObject.transform());
        // The lane is inactive before it gets its spawner, and its vehicles are put in by hand.
        laneObject.setActive(false);
        auto& lane = laneObject.addComponent<CarSpawner>();
        crossing->CarSpawners = {lane};
        // These two are listed both in the lane and among the vehicles the taxi hit. OtherCar
        // below is in the lane only, so its removal shows that the whole crossing is cleared and
        // not just the cars in the collision.
        for (int i = 0; i < 2; ++i) {
            auto& vehicle = world.createObject("EnemyCar");
            lane.CarsSpawned.emplace_back(vehicle);
            manager->HitByCarEnemy.emplace_back(vehicle);
        }
        other = &world.createObject("OtherCar");
        lane.CarsSpawned.emplace_back(*other);
        car->gameObject().addComponent<engine::BoxCollider>();
        hud->ActivateGameCanvas();
        run(0.5f);
        car->MenDropped = 1;
        crash();
    }
    // Leaves the state of a crash at this crossing and runs past the panel's 1.25-second delay.
    // Tests call it again for a second crash, with MenDropped still 1 from the constructor.
    void crash() {
        car->GameOver = true;
        car->m_running = false;
        manager->DeadCrossing = *crossing;
        hud->CarDieOrFinishActivity();
        run(1.6f);
    }
    GameManager* manager = nullptr;
    CrossingControl* crossing = nullptr;
    // Plain pointer to a vehicle the second chance destroys; it cannot tell that the object is
    // gone, so the test that needs to know takes a Ref first.
    engine::GameObject* other = nullptr;
};

} // namespace

TEST(GameManager, SecondChanceClearsTheCrossingAndPutsTheTaxiBackOnTheRoad) {
    CrashScene scene;
    ASSERT_EQ(viewOf(scene), View::Offer);
    // The Ref has to be made while the vehicle exists; it turns false once the object is
    // destroyed.
    engine::Ref<engine::GameObject> other(*scene.other);
    scene.panel->OnSecondChanceButtonPressed();
    scene.run(1.0f);
    EXPECT_TRUE(scene.panel->gameObject().activeSelf()) << "the routine waits two seconds";
    scene.run(1.1f);
    EXPECT_FALSE(scene.panel->gameObject().activeSelf());
    EXPECT_FALSE(other) << "every vehicle of the crossing is gone";
    EXPECT_TRUE(scene.manager->HitByCarEnemy.empty());
    EXPECT_FALSE(scene.crossing->spawning());
    EXPECT_FALSE(scene.car->GameOver);
    EXPECT_TRUE(scene.car->m_running);
    EXPECT_TRUE(scene.manager->MC->followCamera);

    // Within the quarter-second flash the taxi is immune and touches are held back; then all returns.
    scene.car->m_speed = 7;
    // Called directly this time, so the state can be read before a single frame passes. The speed
    // of 7 set above only has to differ from zero for the reset to show.
    scene.manager->GiveSecondChance();
    EXPECT_EQ(scene.car->m_speed, 0) << "it stands where it crashed";
    EXPECT_TRUE(scene.car->ContinueState);
    EXPECT_FALSE(scene.car->gameObject().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(scene.hud->permitTouching);
    EXPECT_TRUE(scene.hud->OverlayImage->gameObject().activeSelf());
    // 0.35 seconds outlast the quarter-second flash, so everything held back must be restored.
    scene.run(0.35f);
    EXPECT_FALSE(scene.car->ContinueState);
    EXPECT_TRUE(scene.car->gameObject().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(scene.hud->permitTouching);
    EXPECT_FALSE(scene.hud->OverlayImage->gameObject().activeSelf());
}

TEST(GameManager, SecondChanceWithoutACrashCrossingDoesNothing) {
    CrashScene scene;
    // Everything else is as after a crash, so the missing crossing alone must keep the panel open,
    // the game over and both hit vehicles listed.
    scene.manager->DeadCrossing = {};
    scene.manager->GiveSecondChance();
    EXPECT_TRUE(scene.panel->gameObject().activeSelf());
    EXPECT_TRUE(scene.car->GameOver);
    EXPECT_EQ(scene.manager->HitByCarEnemy.size(), 2u);
}

TEST(GameOverPanelControl, SecondCrashAfterATakenSecondChanceGoesToTheRestartView) {
    CrashScene scene;
    scene.panel->OnSecondChanceButtonPressed();
    scene.run(2.2f);
    ASSERT_FALSE(scene.panel->gameObject().activeSelf());
    // MenDropped is still 1, which alone would earn an offer; the taken second chance is what
    // sends this crash to the restart view. The count of 1 below shows that the first crash was
    // not counted.
    scene.crash();
    EXPECT_EQ(viewOf(scene), View::Restart);
    EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 1);
}

// Once a video's reward is earned, its button plays no second video: not while the reward waits to be
// paid, nor after.
TEST(GameOverPanelControl, SecondChanceButtonIsInertOnceTheVideoIsWatched) {
    CrashScene scene;
    engine::GameObject& button = *scene.offer().transform().findDescendant("SecondChanceButton");
    tap(scene, button);
    EXPECT_EQ(videosAsked(scene), 1);
    scene.run(0.5f);
    // The tap goes through the button as a player's would, while the direct call after it reaches
    // the handler even if the button is disabled. Neither may ask for another video.
    tap(scene, button);
    scene.panel->OnSecondChanceButtonPressed();
    EXPECT_EQ(videosAsked(scene), 1) << "inside the wait";
    scene.run(1.6f);
    EXPECT_FALSE(scene.panel->gameObject().activeSelf()) << "the run goes on";
    EXPECT_EQ(videosAsked(scene), 1);
}

// A video watched late in the countdown: the offer is taken, so the countdown running out inside the
// wait opens no restart view and counts no game.
TEST(GameOverPanelControl, WatchedSecondChanceStopsTheCountdown) {
    CrashScene scene;
    // Since the constructor already ran 1.6 seconds, this is 5.5 seconds after the crash, and the
    // countdown has about one second left when the video is asked for.
    scene.run(3.9f);
    ASSERT_EQ(viewOf(scene), View::Offer);
    scene.panel->OnSecondChanceButtonPressed();
    // The countdown would reach zero within this stretch, while the two-second wait is still open.
    // The offer must therefore stay; another 0.6 seconds complete the wait and close the panel.
    scene.run(1.5f);
    EXPECT_EQ(viewOf(scene), View::Offer);
    EXPECT_FALSE(scene.finalButton().activeSelf());
    scene.run(0.6f);
    EXPECT_FALSE(scene.panel->gameObject().activeSelf());
    EXPECT_EQ(engine::prefs().getInt("GamesPlayed"), 0);
}

TEST(GameOverPanelControl, DoubleRewardButtonIsInertOnceTheVideoIsWatched) {
    ScreensScene scene({{"Cash", 1000}});
    completeLevel(scene, 120);
    engine::GameObject& button = scene.panel->DoubleEarningButton->gameObject();
    tap(scene, button);
    EXPECT_EQ(videosAsked(scene), 1);
    scene.run(0.5f);
    ASSERT_FALSE(scene.panel->Money2XCollected) << "still inside the wait";
    // The button is switched off during the wait already, before the money has been paid.
    EXPECT_FALSE(button.getComponent<engine::Button>()->interactable());
    tap(scene, button);
    scene.panel->OnCollect2XbuttonPressed();
    EXPECT_EQ(videosAsked(scene), 1) << "inside the wait";
    scene.run(2.0f);
    EXPECT_TRUE(scene.panel->Money2XCollected);
    tap(scene, button);
    EXPECT_EQ(videosAsked(scene), 1) << "after the payment";
    // 1000 stored, 120 earned in the run and 120 from the video make 1240; another payment would
    // give 1360.
    EXPECT_EQ(engine::prefs().getInt("Cash"), 1000 + 2 * 120);
}

TEST(GameOverPanelControl, UnwatchedVideoLeavesTheOfferRunningOut) {
    ScreensScene scene;
    // The scripted host now reports the video as closed early, so no reward is earned. Pressed at
    // 1.6 seconds, the offer goes on counting down and has given way to the restart view by 7.1
    // seconds.
    scene.host->setReply(engine::ScriptedHost::Reply::ClosedEarly);
    scene.hud->ActivateGameCanvas();
    scene.car->MenDropped = 1;
    scene.hud->CarDieOrFinishActivity();
    scene.run(1.6f);
    scene.panel->OnSecondChanceButtonPressed();
    scene.run(5.5f);
    EXPECT_EQ(viewOf(scene), View::Restart);
    EXPECT_TRUE(scene.panel->gameObject().activeSelf());
}

TEST(GameOverPanelControl, DoubleRewardPaysTheRunsEarningsOnceMore) {
    const struct {
        int earned;
        const char* floating;
    } cases[] = {{120, "+$120"}, {75, "+$75"}};
    for (const auto& c : cases) {
        ScreensScene scene({{"Cash", 1000}});
        completeLevel(scene, c.earned);
        auto* counter = scene.panel->CashEarnedText->gameObject().getComponent<CashAnimation>();
        EXPECT_EQ(counter->currentValue, c.earned);
        scene.panel->OnCollect2XbuttonPressed();
        scene.panel->Give2XMoney(); // a second rewarded close within the wait pays nothing more
        scene.run(2.2f);
        EXPECT_TRUE(scene.panel->Money2XCollected);
        EXPECT_EQ(scene.hud->CashCollectedInThisRun, 2 * c.earned);
        EXPECT_EQ(engine::prefs().getInt("Cash"), 1000 + 2 * c.earned);
        engine::GameObject* floating = nullptr;
        // The floating amount has no field to reach it by, so it is searched for by its WorldText
        // component after the payment; if there were several, the last one would be taken.
        for (engine::GameObject* o : scene.world.objects()) {
            if (o->getComponent<engine::WorldText>()) {
                floating = o;
            }
        }
        ASSERT_NE(floating, nullptr);
        EXPECT_EQ(floating->getComponent<engine::WorldText>()->text, c.floating);
        // The counter climbs to the new total instead of jumping, so it gets two more seconds:
        // from 120 to 240 in the first case.
        scene.run(2.0f);
        EXPECT_EQ(counter->currentValue, 2 * c.earned);
        EXPECT_FALSE(
            scene.panel->DoubleEarningButton->gameObject().getComponent<engine::Button>()->interactable());
    }
}

// Continuing during the wait between the watched video and the payment still pays the double.
TEST(GameOverPanelControl, TapDuringTheDoubleRewardWaitStillPaysIt) {
    ScreensScene scene({{"Cash", 1000}});
    completeLevel(scene, 120);
    scene.panel->OnCollect2XbuttonPressed();
    scene.run(1.0f);
    ASSERT_FALSE(scene.panel->Money2XCollected) << "still inside the wait";
    scene.panel->OnLevelCOmpleteButtonPressed();
    // Read with no frame in between, so continuing must pay at once and not leave the money to the
    // pending wait.
    EXPECT_EQ(engine::prefs().getInt("Cash"), 1000 + 2 * 120);
    // The wait would have ended after one more second. Running past it shows that the early
    // payment cancelled or used up the later one.
    scene.run(2.0f);
    EXPECT_EQ(engine::prefs().getInt("Cash"), 1000 + 2 * 120) << "paid once";
}

TEST(GameOverPanelControl, ReviewCounterRule) {
    // gamesPlayed is the stored total, which decides the tens; inMemory is the device's own count,
    // which decides the fourth game. The After fields hold what one tap on the final button must
    // leave behind.
    const struct {
        int gamesPlayed, inMemory, appeared, given;
        bool flag, reachable;
        int appearedAfter;
        bool flagAfter;
    } cases[] = {
        {10, 3, 0, 0, false, true, 1, false},  // every tenth game
        {10, 3, 3, 0, false, true, 3, false},  // at most three times
        {10, 3, 0, 1, false, true, 0, false},  // never after a review
        {10, 3, 0, 0, false, false, 0, false}, // not offline
        {11, 3, 0, 0, false, true, 0, false},  // not between tens
        {10, 4, 0, 0, false, true, 0, true},   // fourth game of the session: flag instead
        {13, 5, 1, 0, true, true, 2, false},   // the flag counts at the next tap
    };
    for (const auto& c : cases) {
        ScreensScene scene({{"GamesPlayed", c.gamesPlayed},
                            {"AndroidReviewAppearNum", c.appeared},
                            {"AndroidReviewGiven", c.given}});
        scene.device->GamesPlayed = c.inMemory;
        scene.device->showRateOnNextSession = c.flag;
        // A static hook that outlives the scene, holding a reference into this test's table. It is
        // cleared right after the tap so that later tests do not call it.
        GameOverPanelControl::networkReachable = [&c] { return c.reachable; };
        scene.panel->OnLevelCOmpleteButtonPressed();
        GameOverPanelControl::networkReachable = nullptr;
        EXPECT_EQ(engine::prefs().getInt("AndroidReviewAppearNum"), c.appearedAfter) << c.gamesPlayed;
        EXPECT_EQ(scene.device->showRateOnNextSession, c.flagAfter) << c.gamesPlayed;
    }
}

TEST(GameOverPanelControl, FinalButtonReloadsTheActiveScene) {
    ScreensScene scene;
    int loads = 0;
    // Each load builds a new panel in the scene and adds to the count. The object is inactive
    // while the component is added and is switched on afterwards, so activation finds the
    // component in place.
    scene.world.registerScene(1, "Game", [&loads](engine::World& w) {
        ++loads;
        auto& object = w.createObject("GameOverPanel");
        object.setActive(false);
        object.addComponent<GameOverPanelControl>();
        object.setActive(true);
    });
    scene.world.loadSceneNow(1);
    ASSERT_NE(GameOverPanelControl::Instance, nullptr);
    // Uses the static Instance because the panel meant here is the one the loaded scene built, not
    // the fixture's.
    GameOverPanelControl::Instance->OnLevelCOmpleteButtonPressed();
    scene.run(0.1f);
    // One load is the direct call above, the other comes from the button. The index is checked
    // too, since a reload must return to the same scene.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(scene.world.activeScene(), 1);
}
