/*
 * Drives the garage screens through whole frames and checks what the player sees against what the
 * store holds. A test first writes the store, then calls build() to make the scene and open() to
 * show the panel, since ownership, prices and the starting page are expected to follow from the
 * stored values. It then presses buttons, drags or sets the page, and lets run() pass enough time
 * for delays and tweens. Results are read back from preferences, from the controls and from the
 * taxi's sprite.
 */
#include "engine/core/tween.h"
#include "engine/services/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "garage/DragControl.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage_fixture.h"
#include "text/LangMgr.h"

#include <algorithm>

namespace {

using GarageControlTest = GarageFixture;

TEST_F(GarageControlTest, OpensOnThePageOfTheSelectedCar) {
    struct Case {
        const char* type;
        int id;
        int indicator;
        int page;
    };
    for (Case c : {Case{"NormalCar", 0, 0, 0}, Case{"NormalCar", 8, 0, 0}, Case{"NormalCar", 9, 0, 1},
                   Case{"NormalCar", 17, 0, 1}, Case{"NormalCar", 18, 0, 0}, Case{"VideoCar", 3, 0, 2},
                   Case{"VideoCar", 6, 0, 0}, Case{"VIPCar", 1, 0, 3}, Case{"Unknown", 1, 0, 0},
                   Case{"NormalCar", 0, 1, 3}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id) + " indicator " +
                     std::to_string(c.indicator));
        // A garage that stays alive keeps its page, so each case gets a new world. The store
        // carries over, which is why the three keys are written anew for each case.
        world_ = std::make_unique<engine::World>();
        engine::prefs().setString("CarType", c.type);
        engine::prefs().setInt("CarId", c.id);
        engine::prefs().setInt("IndicatorForVIP", c.indicator);
        build();
        open();
        // Nine normal cars fill a page, so id 8 opens page 0 and id 9 page 1. Ids past the
        // family's end, like NormalCar 18 or VideoCar 6, and unknown types fall back to page 0; a
        // set indicator overrides the car and opens page 3.
        EXPECT_EQ(garage().SelectedSubPanelNumber, c.page);
        EXPECT_NEAR(garage().SR->horizontalNormalizedPosition(), static_cast<float>(c.page) / 3, 1e-4f);
        EXPECT_EQ(engine::prefs().getInt("IndicatorForVIP"), 0);
    }
}

TEST_F(GarageControlTest, ShowsTheCashAndThePricesThatTheButtonsCharge) {
    engine::prefs().setInt("Cash", 1234);
    build();
    open();
    engine::GameObject* cash = garage().TopPanel->transform().findDescendant("Cash");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->getComponentInChildren<engine::Text>()->text, "1234");
    engine::prefs().setInt("Cash", 1334); // a video paid meanwhile
    // The amount was written straight to the store, so the display has to pick it up by itself
    // within these frames.
    run(0.1f);
    EXPECT_EQ(cash->getComponentInChildren<engine::Text>()->text, "1334");
    const auto caption = [](const engine::Component* button) {
        return button->gameObject().getComponentInChildren<engine::Text>()->text;
    };
    EXPECT_EQ(caption(garage().RandomUnLockButton.get()),
              "随机 $" + std::to_string(RandomUnlockButtonControl::kPrice));
    EXPECT_EQ(caption(garage().CashRewardedButton.get()),
              "+$" + std::to_string(RewardedVideoButtonControl::kReward));
}

TEST_F(GarageControlTest, ReopeningKeepsThePageLeftUnlessVIPWasJustGranted) {
    build();
    open();
    garage().SelectedSubPanelNumber = 2;
    run(1);
    screens.garagePanel->setActive(false);
    open();
    EXPECT_EQ(garage().SelectedSubPanelNumber, 2);
    screens.garagePanel->setActive(false);
    // The indicator works once: it beats the remembered page 2, and opening sets it back to 0.
    engine::prefs().setInt("IndicatorForVIP", 1);
    open();
    EXPECT_EQ(garage().SelectedSubPanelNumber, 3);
    EXPECT_EQ(engine::prefs().getInt("IndicatorForVIP"), 0);
}

TEST_F(GarageControlTest, PageAfterADrag) {
    build();
    open();
    struct Case {
        bool flick;
        int from, direction;
        float position;
        int page;
    };
    // Quick swipes stop at both ends; slow drags take the page whose half-step window holds the
    // position, exactly half a step past page 1 being page 2.
    for (Case c : {Case{true, 3, 1, 1, 3}, Case{true, 0, -1, 0, 0}, Case{true, 1, 1, 0.33f, 2},
                   Case{true, 2, -1, 0.66f, 1}, Case{false, 0, 0, 0, 0}, Case{false, 0, 0, 0.16f, 0},
                   Case{false, 0, 0, 0.17f, 1}, Case{false, 0, 0, 0.49f, 1}, Case{false, 0, 0, 0.5f, 2},
                   Case{false, 0, 0, 0.83f, 2}, Case{false, 0, 0, 0.84f, 3}, Case{false, 0, 0, 1, 3}}) {
        // Pages sit at 0, 1/3, 2/3 and 1, so the windows of a slow drag meet at 1/6, 1/2 and 5/6:
        // 0.16 stays on page 0 and 0.17 goes to page 1, 0.83 stays on page 2 and 0.84 goes to page
        // 3. A flick ignores the position and adds the direction to the page it started from.
        SCOPED_TRACE(std::to_string(c.flick) + " " + std::to_string(c.position));
        garage().SelectedSubPanelNumber = c.from;
        garage().SR->setHorizontalNormalizedPosition(c.position);
        EXPECT_EQ(garage().GetCurrentSubPanelNumber(c.flick, c.direction), c.page);
    }
}

TEST_F(GarageControlTest, StripSnapsToTheSelectedPageWhenNotDragged) {
    build();
    open();
    garage().SelectedSubPanelNumber = 2;
    garage().dragging = true;
    run(0.5f);
    EXPECT_FLOAT_EQ(garage().SR->horizontalNormalizedPosition(), 0) << "no snap while dragging";
    garage().dragging = false;
    run(1.5f);
    EXPECT_NEAR(garage().SR->horizontalNormalizedPosition(), 2.0f / 3, 1e-3f);
    const auto& dots = garage().ScrollIndicators->transform().children();
    // The dots are matched to pages by child order, so only the third may have the on colour.
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i]->gameObject().getComponent<engine::Image>()->color,
                  i == 2 ? garage().scrollOnColor : garage().scrollOffColor);
    }
}

TEST_F(GarageControlTest, CaptionChangesOnlyWhenTheCategoryChanges) {
    build();
    open();
    LangMgr& words = LangMgr::Instance();
    struct Case {
        int to;
        bool fades;
        std::string caption;
        engine::Color band;
    };
    // The cases run in sequence from page 0, each starting where the last ended. Pages 0 and 1
    // share a category, so the first move must not fade; reordering the rows changes which moves
    // do.
    const Case cases[] = {{1, false, words.getWord("UNLOCK FOR CASH"), garage().NormalUnlockColor},
                          {2, true, words.getWord("WATCH VIDEOS"), garage().VideoUnlockColor},
                          {3, true, words.getWord("ELITE CARS"), garage().legendarUnlockColor},
                          {0, true, words.getWord("UNLOCK FOR CASH"), garage().NormalUnlockColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        garage().SelectedSubPanelNumber = c.to;
        float lowest = 1;
        for (int i = 0; i < 60; ++i) {
            world_->step(1.0f / 60);
            // By the end of the second a fade may be over, so the lowest alpha seen on the way
            // tells whether one ran.
            lowest = std::min(lowest, garage().UnlockTypeText->color.a);
        }
        EXPECT_EQ(lowest < 0.5f, c.fades);
        EXPECT_EQ(garage().UnlockTypeText->text, c.caption);
        const engine::Color band = garage().UnlockTypePanel->color;
        EXPECT_NEAR(band.r, c.band.r, 1e-3f);
        EXPECT_NEAR(band.g, c.band.g, 1e-3f);
        EXPECT_NEAR(band.b, c.band.b, 1e-3f);
        EXPECT_NEAR(band.a, 1, 1e-3f);
    }
}

TEST_F(GarageControlTest, FreshStoreOwnsAndSelectsCarZeroAndLocksTheRest) {
    build();
    EXPECT_EQ(engine::prefs().getString("CarType"), "NormalCar");
    open();
    EXPECT_TRUE(button(0, 0).isUnlocked);
    EXPECT_TRUE(button(0, 0).isSelected);
    // LockedCar holds places within a page, not car ids: page 1 lists 0 to 8 although its cars are
    // 9 to 17.
    EXPECT_EQ(page(0).LockedCar, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(page(1).LockedCar, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const auto& b : page(2).CarButtons) {
        EXPECT_FALSE(b->isUnlocked);
        EXPECT_EQ(b->remainingVideoNumberText->text, "X4");
        EXPECT_EQ(engine::prefs().getInt("VideoRemained" + std::to_string(b->CarId)), 4);
    }
    for (const auto& b : page(3).CarButtons) {
        EXPECT_TRUE(b->VIPPanel->activeSelf()) << "VIP lock shown";
    }
    EXPECT_EQ(taxiBody(), catalogue().normal[0].lightOff);
}

TEST_F(GarageControlTest, FourthVideoOwnsAndSelectsTheVideoCar) {
    build();
    open();
    ButtonControl& car = button(2, 3);
    for (int watched = 1; watched <= 4; ++watched) {
        SCOPED_TRACE(watched);
        car.OnButtonPressed();
        // The two waits bracket the two-second delay: on the first pass the count is still 4 after
        // 1.9 s and is 3 after 2.1 s.
        run(1.9f);
        EXPECT_EQ(engine::prefs().getInt("VideoRemained3"), 5 - watched) << "counted 2 s after the reward";
        run(0.2f);
        EXPECT_EQ(engine::prefs().getInt("VideoRemained3"), 4 - watched);
        EXPECT_EQ(car.isUnlocked, watched == 4);
    }
    EXPECT_EQ(engine::prefs().getInt("VideoCar3"), 1);
    EXPECT_EQ(engine::prefs().getString("CarType"), "VideoCar");
    EXPECT_EQ(engine::prefs().getInt("CarId"), 3);
    EXPECT_TRUE(world_->tweens().has("playLockAnimationSeq"));
    EXPECT_FALSE(car.VideoAndInstaDisplay->gameObject().activeSelf()) << "no badge once owned";
    EXPECT_EQ(taxiBody(), catalogue().video[3].lightOff);
}

TEST_F(GarageControlTest, AVideoClosedEarlyCountsNothing) {
    host->setReply(engine::ScriptedHost::Reply::ClosedEarly);
    build();
    open();
    button(2, 0).OnButtonPressed();
    run(3);
    EXPECT_EQ(engine::prefs().getInt("VideoRemained0"), 4);
}

TEST_F(GarageControlTest, VideoRewardSurvivesClosingTheGarage) {
    build();
    open();
    button(2, 1).OnButtonPressed();
    // The garage closes 0.1 s after the press, well before the count is due, so the countdown must
    // not depend on the open panel; the count still falls from 4 to 3.
    run(0.1f);
    garage().OnBackButtonPressed();
    run(2.5f);
    EXPECT_EQ(engine::prefs().getInt("VideoRemained1"), 3);
}

TEST_F(GarageControlTest, SocialPageCarNeedsTheNetwork) {
    engine::settings().set(NetworkAccess::kSocialPageSetting, "https://studio.example/page");
    build();
    open();
    const int id = catalogue().socialCarId;
    ButtonControl& social = button(0, id);
    ASSERT_TRUE(social.isInstaButton);
    EXPECT_TRUE(social.InstaIcon->gameObject().activeSelf());
    // The fixture's network hook reads this flag on each call, so changing it takes effect without
    // rebuilding.
    online = false;
    social.OnButtonPressed();
    run(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine::prefs().getInt("NormalCar" + std::to_string(id)), 0);

    online = true;
    social.OnButtonPressed();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://studio.example/page"}));
    run(0.6f);
    EXPECT_TRUE(social.isUnlocked);
    EXPECT_TRUE(social.isSelected);
    EXPECT_EQ(engine::prefs().getInt("CarId"), id);
    EXPECT_EQ(std::count(page(0).LockedCar.begin(), page(0).LockedCar.end(), id), 0)
        << "a random unlock can no longer pick the car already owned";
    engine::settings().clear();
}

// A locked car that only a random unlock wins answers a tap: the random unlock button, which carries the
// price, swells and settles back.
TEST_F(GarageControlTest, TappingALockedCarShowsThePrice) {
    for (const int cash : {0, 5000}) {
        SCOPED_TRACE(cash);
        world_ = std::make_unique<engine::World>();
        engine::prefs().setInt("Cash", cash);
        build();
        open();
        run(2.5f);
        ButtonControl* locked = nullptr;
        // Starts at 1 because car 0 is owned from the start, and passes over social and video
        // buttons, which answer a tap with their own action.
        for (int i = 1; i < 9 && !locked; ++i) {
            ButtonControl& b = button(0, i);
            if (!b.isUnlocked && !b.isInstaButton && !b.isVideoButton) {
                locked = &b;
            }
        }
        ASSERT_NE(locked, nullptr);
        RandomUnlockButtonControl& unlock = *garage().RandomUnLockButton;
        const float rest = unlock.InitialScale;
        const std::size_t taps = haptics->taps().size();
        locked->OnButtonPressed();
        run(0.15f);
        // Measured against the resting scale: over 1.15 times it at 0.15 s after the tap, and
        // under 1.06 times it at 0.45 s.
        EXPECT_GT(unlock.transform().localScale().x, rest * 1.15f);
        EXPECT_GT(haptics->taps().size(), taps) << "a light tap answers the press";
        run(0.3f);
        EXPECT_LT(unlock.transform().localScale().x, rest * 1.06f);
        EXPECT_EQ(engine::prefs().getInt("Cash"), cash) << "nothing is bought";
    }
}

TEST_F(GarageControlTest, SelectingAnOwnedCarDressesTheTaxi) {
    // Ownership is stored before build(), so the button finds car 12 already won. It is place 3 on
    // page 1, as 9 + 3 = 12.
    engine::prefs().setInt("NormalCar12", 1);
    build();
    open();
    button(1, 3).OnButtonPressed();
    EXPECT_EQ(engine::prefs().getInt("CarId"), 12);
    EXPECT_TRUE(button(1, 3).isSelected);
    EXPECT_FALSE(button(0, 0).isSelected);
    EXPECT_EQ(taxiBody(), catalogue().normal[12].lightOff);
    EXPECT_EQ(garage().SCPC->FirstCar->sprite, catalogue().normal[12].lightOff);
}

TEST_F(GarageControlTest, DragOfAtMostThreeTenthsOfASecondIsAFlick) {
    build();
    open();
    auto* drag = garage().SR->gameObject().getComponent<DragControl>();
    ASSERT_NE(drag, nullptr);
    struct Case {
        float frame; // two frames of this length
        int page;
    };
    // Two frames of 0.15 s make 0.3 s, just within the limit, and the flick goes to page 1. Two of
    // 0.155 s make 0.31 s, a slow drag, and position 0.1 lies below 1/6, so page 0 stays.
    for (Case c : {Case{0.15f, 1}, Case{0.155f, 0}}) {
        SCOPED_TRACE(c.frame);
        garage().SelectedSubPanelNumber = 0;
        garage().SR->setHorizontalNormalizedPosition(0.1f);
        engine::PointerEventData event;
        // A finger going left pulls the next page in, so the flick's direction is +1.
        event.pressPosition = {800, 900};
        event.position = {700, 900}; // finger moved left
        drag->onDrag(event);
        world_->step(c.frame);
        world_->step(c.frame);
        // Put back after the frames so that the release judges exactly 0.1, wherever the strip
        // stood by then.
        garage().SR->setHorizontalNormalizedPosition(0.1f);
        drag->onEndDrag(event);
        EXPECT_EQ(garage().SelectedSubPanelNumber, c.page);
        EXPECT_FALSE(garage().dragging);
        EXPECT_EQ(drag->dragTimer, 0);
    }
}

TEST_F(GarageControlTest, DragEndIsIgnoredDuringARandomUnlock) {
    build();
    open();
    auto* drag = garage().SR->gameObject().getComponent<DragControl>();
    garage().disableScrolling = true;
    engine::PointerEventData event;
    drag->onDrag(event);
    drag->onEndDrag(event);
    // With the end ignored, dragging stays set, and a set flag holds off the snap to the selected
    // page.
    EXPECT_TRUE(garage().dragging);
    EXPECT_EQ(drag->dragTimer, 0);
}

} // namespace
