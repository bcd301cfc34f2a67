/*
 * Checks what the HUD shows during a run: level and city texts, the passenger pop-up, the progress
 * cells and the cash counters. Tests that need a whole scene build a ScreensScene, optionally with
 * stored values, act on its hud, car or bar, and read the widgets back. Time moves only when a
 * test steps it with run or step, so a check made without a step covers what the call itself did.
 * Scene and tests share the stored values through engine::prefs(), which is how cash changed
 * outside the HUD reaches its counter.
 */
#include "engine/ui/text.h"
#include "screens/CashAnimation.h"
#include "screens/CashDisplay.h"
#include "screens_fixture.h"
#include "text/LangMgr.h"

#include <gtest/gtest.h>
#include <limits>

using screens_test::ScreensScene;

// The hint names the first city level strictly above the current one, so a level that is itself a
// boundary moves on: 5 gives 6, but 6 gives 13. The boundaries checked are 6, 13, 21, 31, 41 and
// 61.
TEST(GameCanvasControl, CompletionHintNamesTheNextCityLevel) {
    LangMgr::Instance().init();
    const std::string word6 = LangMgr::Instance().getWord("NEXT CITY ON LEVEL 6");
    const std::string prefix = LangMgr::Instance().getWord("NEXT CITY ON LEVEL ");
    // Pins one translation to a literal, because rows built from word6 and prefix only compare one
    // lookup with another.
    ASSERT_EQ(word6, "下一个城市 6");
    const struct {
        int level;
        std::string hint;
    } cases[] = {
        {1, word6},
        {5, word6},
        {6, "下一个城市 13"},
        {12, "下一个城市 13"},
        {13, "下一个城市 21"},
        {20, "下一个城市 21"},
        {21, prefix + "31"},
        {30, prefix + "31"},
        {31, prefix + "41"},
        {60, prefix + "61"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameCanvasControl::completionTextFor(c.level), c.hint) << "level " << c.level;
    }
}

TEST(GameCanvasControl, ActivationWritesTheIntroForTheSavedLevelAndCity) {
    ScreensScene scene({{"CurrentLevel", 21}});
    // One index selects the name, the text colour and the background colour, so the three arrays
    // must stay aligned.
    scene.hud->cityInfoIndex = 8;
    // Long enough to shrink both labels, to 75 and 50; the eight-character case below keeps the
    // sizes it started with.
    scene.hud->cityName[8] = "San Francisco"; // 13 characters
    scene.hud->ActivateGameCanvas();
    EXPECT_EQ(scene.hud->City, CityName::SanFrancisco);
    EXPECT_EQ(scene.hud->CityNameText->text, "SAN FRANCISCO");
    EXPECT_EQ(scene.hud->CityNameText->fontSize, 75);
    EXPECT_EQ(scene.hud->CityNameTextUI->fontSize, 50);
    EXPECT_EQ(scene.hud->CurrentLevelText->text, LangMgr::Instance().getWord("LEVEL") + "21");
    EXPECT_EQ(scene.hud->currentLevelText->text, "21");
    EXPECT_EQ(scene.hud->nexLevelText->text, "22");
    EXPECT_EQ(scene.hud->CompletionText->text, LangMgr::Instance().getWord("NEXT CITY ON LEVEL ") + "31");
    EXPECT_EQ(scene.hud->CityNameText->color, scene.hud->cityNameColor[8]);
    EXPECT_EQ(scene.hud->cityNameBG->color, scene.hud->cityNameBGColor[8]);
    EXPECT_TRUE(scene.hud->permitTouching);
    EXPECT_EQ(scene.panel->Car.get(), scene.car);
}

TEST(GameCanvasControl, CityNamesOfEightCharactersKeepTheFontSizes) {
    ScreensScene scene({{"CurrentLevel", 1}});
    scene.hud->cityName[0] = "Abcdefgh";
    // Read before activation, since activation is the step that could change the sizes.
    const float intro = scene.hud->CityNameText->fontSize;
    const float banner = scene.hud->CityNameTextUI->fontSize;
    scene.hud->ActivateGameCanvas();
    EXPECT_EQ(scene.hud->CityNameText->fontSize, intro);
    EXPECT_EQ(scene.hud->CityNameTextUI->fontSize, banner);
}

TEST(GameCanvasControl, CallPopUpFontSizeAndPassengerRange) {
    // With three passengers only picks 1 and 2 open the pop-up; 0 and 3 leave it hidden. The font
    // drops from 70 to 60 at the 19th character. Length counts characters, not bytes: 18 Chinese
    // characters take 54 bytes in UTF-8 and still get 70.
    const struct {
        int picked;
        std::string message;
        bool shown;
        float fontSize;
    } cases[] = {
        {1, std::string(18, 'a'), true, 70},
        {1, std::string(19, 'a'), true, 60},
        {2, "请送我一程请送我一程请送我一程请送我", true, 70}, // 18 Chinese characters
        {2, "请送我一程请送我一程请送我一程请送我一", true, 60},
        {0, "first passenger", false, 0},
        {3, "after the last", false, 0},
    };
    for (const auto& c : cases) {
        ScreensScene scene;
        scene.passengers(3);
        scene.hud->ActivateGameCanvas();
        scene.car->menPicked = c.picked;
        // Every slot gets the same message, so the result doesn't depend on which one is chosen.
        for (auto& message : scene.hud->pickUpStrings) {
            message = c.message;
        }
        scene.hud->showPickUpPanel(0);
        scene.run(0.3f);
        EXPECT_EQ(scene.hud->PickUpPanel->activeSelf(), c.shown) << c.message;
        if (c.shown) {
            EXPECT_EQ(scene.hud->PickUpText->fontSize, c.fontSize) << c.message;
            EXPECT_EQ(scene.hud->PickUpText->text, c.message);
        }
    }
}

TEST(GameCanvasControl, CallPopUpStaysOneSecondThenShrinks) {
    ScreensScene scene;
    scene.passengers(2);
    scene.hud->ActivateGameCanvas();
    scene.car->menPicked = 1;
    scene.hud->showPickUpPanel(0);
    EXPECT_TRUE(scene.world.tweens().has("CallForRideAnimation"));
    engine::Transform& popUp = scene.hud->PickUpPanel->transform();
    // The runs add up: the pop-up is at full scale, 0.9, after 0.55 s, still there at 1.45 s, and
    // shrunk to nothing by 2.15 s.
    scene.run(0.55f);
    EXPECT_NEAR(popUp.localScale().x, 0.9f, 1e-3f);
    scene.run(0.9f);
    EXPECT_NEAR(popUp.localScale().x, 0.9f, 1e-3f) << "fully shown for a second";
    scene.run(0.7f);
    EXPECT_NEAR(popUp.localScale().x, 0.0f, 1e-3f);
}

TEST(GameCanvasControl, TouchesReachTheTaxiOnlyWhilePermitted) {
    ScreensScene scene;
    scene.hud->TouchDetected();
    EXPECT_FALSE(scene.car->TouchDetected) << "dropped before the level is activated";
    scene.hud->ActivateGameCanvas();
    scene.hud->TouchDetected();
    EXPECT_TRUE(scene.car->TouchDetected);
    scene.world.sendApplicationPause(true);
    EXPECT_FALSE(scene.hud->permitTouching);
    EXPECT_FALSE(scene.car->TouchDetected) << "a pause lets go of the taxi";
    scene.hud->TouchDetected();
    EXPECT_FALSE(scene.car->TouchDetected) << "dropped, not queued";
    // Resuming permits touches again but doesn't restore the one held before the pause; a new
    // touch is needed.
    scene.world.sendApplicationPause(false);
    EXPECT_FALSE(scene.car->TouchDetected);
    scene.hud->TouchDetected();
    EXPECT_TRUE(scene.car->TouchDetected);
    scene.hud->NotTouching();
    EXPECT_FALSE(scene.car->TouchDetected);

    // Resume sets the flag without remembering its earlier value, so code that forbids touches
    // must do so again after a pause.
    scene.hud->permitTouching = false;
    scene.world.sendApplicationPause(true);
    scene.world.sendApplicationPause(false);
    EXPECT_TRUE(scene.hud->permitTouching) << "resuming permits even what was forbidden before";
}

TEST(GameCanvasControl, EarnedCashGoesToTheRunAndTheStore) {
    ScreensScene scene({{"Cash", 100}});
    // Nothing is activated or stepped here, so the label must be refreshed by the call itself. The
    // run total starts at 0 and reaches 42, while the stored cash goes from 100 to 142.
    scene.hud->updateCashAmount(30);
    scene.hud->updateCashAmount(12);
    EXPECT_EQ(scene.hud->CashCollectedInThisRun, 42);
    EXPECT_EQ(engine::prefs().getInt("Cash"), 142);
    EXPECT_EQ(scene.hud->CashAmountText->text, "142");
}

// Cash spent or given elsewhere (a garage purchase, a video reward, the VIP gift) shows on the counter
// at the next frame.
TEST(GameCanvasControl, CashCounterFollowsTheStoredCash) {
    ScreensScene scene({{"Cash", 1500}});
    scene.hud->ActivateGameCanvas();
    scene.run(0.1f);
    EXPECT_EQ(scene.hud->CashAmountText->text, "1500");
    // Goes down, to zero and up again, because the counter must follow the store in both
    // directions within a single frame.
    for (const int stored : {500, 0, 1250}) {
        engine::prefs().setInt("Cash", stored);
        scene.run(1.0f / 60);
        EXPECT_EQ(scene.hud->CashAmountText->text, std::to_string(stored));
    }
    // The fare is added to the stored 1250, not to an amount seen earlier, and shows without a
    // further frame.
    scene.hud->updateCashAmount(30);
    EXPECT_EQ(scene.hud->CashAmountText->text, "1280");
}

// Cash and level at the int limits stay there: the stored value never wraps negative.
TEST(GameCanvasControl, CashAndLevelAtTheIntLimitStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int stored, fare, expected;
    };
    // The first row would pass the limit by 34, the second starts on it, and the third lands on it
    // exactly, which must not be cut short.
    for (const Case& c : {Case{kMax - 10, 44, kMax}, Case{kMax, 20, kMax}, Case{kMax - 44, 44, kMax}}) {
        ScreensScene scene({{"Cash", c.stored}, {"CurrentLevel", kMax}});
        scene.hud->updateCashAmount(c.fare);
        EXPECT_EQ(engine::prefs().getInt("Cash"), c.expected) << c.stored << " + " << c.fare;
        scene.hud->ActivateGameCanvas();
        // Adding one to the level would overflow, so the next level shows the limit itself.
        EXPECT_EQ(scene.hud->nexLevelText->text, std::to_string(kMax));
        EXPECT_EQ(scene.hud->CompletionText->text,
                  LangMgr::Instance().getWord("NEXT CITY ON LEVEL ") + std::to_string(kMax));
    }
}

TEST(ProgresBarControl, OneCellPerPassengerColouredAsTheyBoardAndAlight) {
    const struct {
        int passengers;
        float width;
    } cases[] = {{1, 500}, {2, 215}, {3, 145}, {4, 108}, {5, 85}};
    for (const auto& c : cases) {
        ScreensScene scene;
        scene.passengers(c.passengers);
        scene.hud->ActivateGameCanvas();
        scene.bar->StartProgressBarActivity();
        EXPECT_EQ(scene.bar->gl->cellSize.x, c.width);
        const auto& cells = scene.bar->transform().children();
        // Cells beyond the passenger count must be switched off, not merely left uncoloured.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->gameObject().activeSelf(), static_cast<int>(i) < c.passengers);
        }
        // The count is raised before the bar is told, so the first passenger maps to cell 0.
        // Passing false paints a boarding, and passing true repaints the same cell for the drop.
        scene.car->menPicked = 1;
        scene.bar->ProgressBarActivity(false);
        EXPECT_EQ(cells[0]->gameObject().getComponent<engine::Image>()->color, scene.bar->PickUpColor);
        scene.car->MenDropped = 1;
        scene.bar->ProgressBarActivity(true);
        EXPECT_EQ(cells[0]->gameObject().getComponent<engine::Image>()->color, scene.bar->DropColor);
    }
}

TEST(CashDisplay, ShortFormAboveTenThousand) {
    // The threshold is exclusive: 10000 is still written in full and 10001 becomes 10.0K.
    // Thousands are the largest unit, even for millions.
    const struct {
        int cash;
        const char* shown;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {10000, "10000"},
                 {10001, "10.0K"},
                 {12345, "12.3K"},
                 {250000, "250.0K"},
                 // The largest stored cash still fits the label's buffer.
                 {2147483647, "2147483.6K"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CashDisplay::format(c.cash), c.shown);
    }
}

TEST(CashAnimation, ClosesSevenAndAHalfTimesTheGapPerSecondAndEndsOnTheTarget) {
    engine::World world;
    auto& object = world.createObject("Cash");
    auto& label = object.addComponent<engine::Text>();
    auto& counter = object.addComponent<CashAnimation>();
    counter.endValue = 1000;
    // One frame closes 7.5 / 60 = 0.125 of the gap, so 1000 gives 125. The next step works on the
    // remaining 875, so the counter slows as it nears the target.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(counter.currentValue, 125);
    EXPECT_EQ(label.text, "$125");
    int frames = 1;
    // The cap of 600 frames, ten simulated seconds, ends the loop if the counter stalls.
    while (counter.currentValue != counter.endValue && frames < 600) {
        const int before = counter.currentValue;
        world.step(1.0f / 60.0f);
        ASSERT_GT(counter.currentValue, before) << "at least one a frame";
        ASSERT_LE(counter.currentValue, 1000);
        ++frames;
    }
    EXPECT_EQ(counter.currentValue, 1000);
    EXPECT_EQ(label.text, "$1000");
    world.step(1.0f / 60.0f);
    EXPECT_EQ(counter.currentValue, 1000);

    // An eighth of a gap of 3 is 0.375, less than one whole unit, so without the minimum step of
    // one the counter could stop short of its target.
    counter.endValue = 1003; // small gaps close by one a frame
    world.step(1.0f / 60.0f);
    EXPECT_EQ(counter.currentValue, 1001);
}
