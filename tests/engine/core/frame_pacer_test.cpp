/*
 * Drives a frame pacer on a simulated clock, so its sleeping and yielding can be checked to the
 * microsecond without real waiting. Each test takes a pacer from a FakeThread, asks it to wait
 * until a target time, then reads the clock, the call counts and the margin. The target moves on
 * by 16 ms a frame, while the oversleep decides how late the simulated wake-ups come.
 */
#include "engine/core/frame_pacer.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace std::chrono_literals;

namespace {

/// A clock that moves only when the pacer sleeps (waking `oversleep` late) or yields (10 us a yield).
struct FakeThread {
    FramePacer::Clock::time_point now{};
    FramePacer::Clock::duration oversleep{};
    int sleeps = 0;
    int yields = 0;

    // The callbacks capture this, so the FakeThread must outlive the pacer and stay where it is.
    FramePacer pacer() {
        return FramePacer({.now = [this] { return now; },
                           .sleepUntil =
                               [this](FramePacer::Clock::time_point t) {
                                   ++sleeps;
                                   // The max keeps the clock from running backwards when the asked
                                   // time has already passed.
                                   now = std::max(now, t) + oversleep;
                               },
                           .yield =
                               [this] {
                                   ++yields;
                                   now += 10us;
                               }});
    }
};

TEST(FramePacerTest, SleepsToItsMarginThenYieldsToTheTime) {
    FakeThread thread;
    FramePacer pacer = thread.pacer();
    const auto time = thread.now + 16ms;
    pacer.waitUntil(time);
    EXPECT_EQ(thread.now, time);
    EXPECT_EQ(thread.sleeps, 1);
    // The sleep ends kLeastMargin before the target, and yields of 10 us cover the rest.
    EXPECT_EQ(thread.yields, FramePacer::kLeastMargin / 10us);
}

TEST(FramePacerTest, ATimeAlreadyPastReturnsAtOnce) {
    FakeThread thread;
    thread.now += 1s;
    FramePacer pacer = thread.pacer();
    pacer.waitUntil(thread.now - 1ms);
    pacer.waitUntil(thread.now);
    EXPECT_EQ(thread.sleeps, 0);
    EXPECT_EQ(thread.yields, 0);
    EXPECT_EQ(thread.now, FramePacer::Clock::time_point{} + 1s);
}

TEST(FramePacerTest, LateWakeUpsWidenTheMarginSoTheNextFramesAreOnTime) {
    FakeThread thread;
    FramePacer pacer = thread.pacer();
    thread.oversleep = 1ms;
    auto time = thread.now + 16ms;
    pacer.waitUntil(time);
    // The sleep aimed at time - kLeastMargin and woke 1 ms after that.
    EXPECT_EQ(thread.now, time + 1ms - FramePacer::kLeastMargin) << "the first late wake-up comes through";
    EXPECT_GE(pacer.margin(), 1ms);
    for (int frame = 0; frame < 100; ++frame) {
        time += 16ms;
        pacer.waitUntil(time);
        EXPECT_EQ(thread.now, time) << "frame " << frame;
    }
}

TEST(FramePacerTest, TheMarginStaysWithinItsBoundsAndShrinksOnceSleepsAreOnTime) {
    FakeThread thread;
    FramePacer pacer = thread.pacer();
    thread.oversleep = 10ms;
    auto time = thread.now;
    for (int frame = 0; frame < 10; ++frame) {
        time += 16ms;
        pacer.waitUntil(time);
        EXPECT_GE(thread.now, time);
    }
    // Wake-ups 10 ms late push the margin up to its cap, not beyond.
    EXPECT_EQ(pacer.margin(), FramePacer::kMostMargin);
    thread.oversleep = {};
    for (int frame = 0; frame < 60; ++frame) {
        time += 16ms;
        pacer.waitUntil(time);
        EXPECT_GE(thread.now, time);
        EXPECT_LT(thread.now, time + 10us) << "no later than the yield that passes the time";
    }
    EXPECT_LT(pacer.margin(), FramePacer::kMostMargin);
    for (int frame = 0; frame < 2000; ++frame) {
        time += 16ms;
        pacer.waitUntil(time);
    }
    EXPECT_EQ(pacer.margin(), FramePacer::kLeastMargin);
}

} // namespace
