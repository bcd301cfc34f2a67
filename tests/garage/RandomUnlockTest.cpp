/*
 * Checks the random unlock: what it costs, how the draw flashes through the locked cars of the
 * page, which car is won, and when the unlock and cash video buttons pulse, turn grey or
 * disappear. A press takes the cash and sets disableScrolling until the draw is over, which the
 * tests use as the sign that it is running. The flashes are followed from outside, through the
 * recorded haptic taps and the scale of the buttons.
 */
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "garage/RandomUnlockButtonControl.h"
#include "garage/RewardedVideoButtonControl.h"
#include "garage_fixture.h"

#include <algorithm>

namespace {

using RandomUnlockTest = GarageFixture;

/// Owns every car of page 0 but the given button indices.
void lockOnly(std::initializer_list<int> locked) {
    for (int id = 1; id < 9; ++id) {
        // The 0 has to be written too: the store is kept between the cases of a loop, so a car won
        // in one case may have to be locked again in the next. Car 0 is left out because a fresh
        // store already owns it.
        const bool keep = std::find(locked.begin(), locked.end(), id) != locked.end();
        engine::prefs().setInt("NormalCar" + std::to_string(id), keep ? 0 : 1);
    }
}

/// One flash: when it began (world time) and which button it lit.
struct Flash {
    double at;
    int button;
};

// The number of flashes is five per locked car but at most 20: three cars give 15, five cars give
// 20 and not 25. A single car leaves nothing to draw, so it is won within the press with no flash.
TEST_F(RandomUnlockTest, DrawFlashesFivePerLockedCarWithGrowingWaits) {
    struct Case {
        std::initializer_list<int> locked;
        std::size_t flashes;
    };
    for (Case c : {Case{{4}, 0}, Case{{2, 5, 7}, 15}, Case{{1, 2, 3, 4, 5}, 20}}) {
        SCOPED_TRACE(c.locked.size());
        world_ = std::make_unique<engine::World>();
        lockOnly(c.locked);
        engine::prefs().setInt("Cash", 1500);
        build();
        open();
        const std::size_t tapsBefore = haptics->taps().size();
        garage().RandomUnLockButton->OnButtonPressed();
        // A single locked car is won at once; otherwise the garage is locked while the draw runs.
        EXPECT_EQ(garage().disableScrolling, c.flashes > 0);
        EXPECT_EQ(garage().BackButton->interactable(), c.flashes == 0);

        std::vector<Flash> flashes;
        std::size_t seen = tapsBefore + 1; // the press's own tap
        // Steps of 1 ms keep the measured times fine enough. The cap of 6 s lies above the longest
        // draw, 20 waits from 0.10 to 0.29 s or 3.9 s in total, so a draw that hangs ends in the
        // assertion below.
        for (int frame = 0; frame < 6000 && garage().disableScrolling; ++frame) {
            const auto& taps = haptics->taps();
            for (; seen < taps.size(); ++seen) {
                if (taps[seen] == engine::HapticStyle::LightImpact) {
                    // Stays -1 if no button is enlarged, which then fails the check that the
                    // flashed button is a locked one.
                    int lit = -1;
                    for (int i = 0; i < 9; ++i) {
                        if (button(0, i).transform().localScale().x > 1.04f) {
                            lit = i;
                        }
                    }
                    flashes.push_back({world_->time().time, lit});
                }
            }
            world_->step(0.001f);
        }
        ASSERT_FALSE(garage().disableScrolling) << "the draw ended";
        ASSERT_EQ(flashes.size(), c.flashes);
        for (std::size_t k = 1; k < flashes.size(); ++k) {
            // The wait grows by 10 ms a flash: 0.10 s between the first two, 0.23 s between the
            // last two of 15. The tolerance covers the 1 ms steps at both ends.
            EXPECT_NEAR(flashes[k].at - flashes[k - 1].at, 0.1 + 0.01 * static_cast<double>(k - 1), 0.0025)
                << "wait before flash " << k;
            EXPECT_NE(flashes[k].button, flashes[k - 1].button) << "flash " << k;
        }
        for (const Flash& f : flashes) {
            EXPECT_TRUE(std::find(c.locked.begin(), c.locked.end(), f.button) != c.locked.end());
        }
        EXPECT_EQ(engine::prefs().getInt("Cash"), 500);
        const int won = engine::prefs().getInt("CarId");
        EXPECT_EQ(engine::prefs().getString("CarType"), "NormalCar");
        EXPECT_TRUE(std::find(c.locked.begin(), c.locked.end(), won) != c.locked.end());
        if (!flashes.empty()) {
            EXPECT_NE(won, flashes.back().button) << "the car won is drawn after the last flash";
        }
        EXPECT_EQ(engine::prefs().getInt("NormalCar" + std::to_string(won)), 1);
        EXPECT_TRUE(button(0, won).isSelected);
        EXPECT_EQ(page(0).LockedCar.size(), c.locked.size() - 1);
        EXPECT_TRUE(garage().BackButton->interactable());
        EXPECT_EQ(taxiBody(), catalogue().normal[static_cast<std::size_t>(won)].lightOff);
    }
}

TEST_F(RandomUnlockTest, RandomUnlockButtonNeedsAThousand) {
    struct Case {
        int cash;
        bool usable;
    };
    for (Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.cash);
        world_ = std::make_unique<engine::World>();
        engine::prefs().setInt("Cash", c.cash);
        build();
        open();
        RandomUnlockButtonControl& random = *garage().RandomUnLockButton;
        RewardedVideoButtonControl& video = *garage().CashRewardedButton;
        EXPECT_EQ(random.OverlayImage->color.a, c.usable ? 0.0f : 0.5f);
        EXPECT_EQ(world_->tweens().has(RandomUnlockButtonControl::kPulseId), c.usable);
        EXPECT_EQ(world_->tweens().has(RewardedVideoButtonControl::kPulseId), !c.usable)
            << "the video button calls for cash exactly when the unlock is out of reach";
        EXPECT_EQ(video.OverlayImage->color.a, 0.0f);
        random.OnButtonPressed();
        EXPECT_EQ(garage().disableScrolling, c.usable);
        if (c.usable) {
            // During the draw both buttons are grey and inert.
            run(0.05f);
            EXPECT_EQ(random.OverlayImage->color.a, 0.5f);
            EXPECT_EQ(video.OverlayImage->color.a, 0.5f);
            // Would add 100 if it were accepted. The run below outlasts both the draw and the 2 s
            // video delay, so a balance of 0 (1000 - 1000) proves that the press did nothing.
            video.OnButtonPressed();
            run(5); // 20 flashes: 3.9 s
            EXPECT_EQ(engine::prefs().getInt("Cash"), 0) << "no video reward asked for during the draw";
        }
    }
}

TEST_F(RandomUnlockTest, CashVideoAddsAHundredAndStartsTheUnlockPulse) {
    engine::prefs().setInt("Cash", 999);
    build();
    open();
    garage().CashRewardedButton->OnButtonPressed();
    run(1.9f);
    EXPECT_EQ(engine::prefs().getInt("Cash"), 999);
    run(0.2f);
    EXPECT_EQ(engine::prefs().getInt("Cash"), 1099);
    run(0.05f);
    EXPECT_TRUE(world_->tweens().has(RandomUnlockButtonControl::kPulseId));
    // This pulse began at 999, when the unlock was out of reach, and goes on after the cash has
    // passed 1000.
    EXPECT_TRUE(world_->tweens().has(RewardedVideoButtonControl::kPulseId));
    EXPECT_NE(world_->find("Money Text"), nullptr) << "the cash-gain label";
}

TEST_F(RandomUnlockTest, RewardButtonsShrinkAwayOnceOffTheNormalPages) {
    build();
    open();
    engine::GameObject& random = garage().RandomUnLockButton->gameObject();
    engine::GameObject& video = garage().CashRewardedButton->gameObject();
    EXPECT_TRUE(random.activeSelf());
    garage().SelectedSubPanelNumber = 2;
    run(0.3f);
    EXPECT_FALSE(random.activeSelf()) << "one 0.25 s shrink, not restarted every frame";
    EXPECT_FALSE(video.activeSelf());
    garage().SelectedSubPanelNumber = 0;
    run(0.6f);
    EXPECT_TRUE(random.activeSelf());
    EXPECT_NEAR(random.transform().localScale().x, garage().RandomUnLockButton->InitialScale, 0.06f);
}

TEST_F(RandomUnlockTest, NormalPageWithoutLockedCarsHidesTheRewardButtons) {
    // Together with car 0 this owns the whole of page 0, while cars 9 to 17 on page 1 stay locked.
    // The buttons must therefore follow the page shown, not the collection as a whole.
    lockOnly({});
    build();
    open();
    run(0.3f);
    EXPECT_FALSE(garage().RandomUnLockButton->gameObject().activeSelf());
    garage().SelectedSubPanelNumber = 1;
    run(0.6f);
    EXPECT_TRUE(garage().RandomUnLockButton->gameObject().activeSelf()) << "page 1 still has locked cars";
}

} // namespace
