#include "bot/PersonModel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Vec3;
using Vehicle = CrossingPlanner::Vehicle;

constexpr double kFrame = 1.0 / 60;

Vehicle carAt(Vec3 centre, Vec3 velocity) {
    Vehicle car;
    car.box.centre = centre;
    car.velocity = velocity;
    return car;
}

// A car drives along x at 5 per second and is on screen from t = 1 to t = 2: the person hears of it a
// reaction time after it came into sight, sees it where it is by then, and loses it a reaction time
// after it left.
TEST(DelayedSightTest, SeesWhatTheScreenShowedAReactionTimeBefore) {
    DelayedSight sight(0.25f);
    const int id = 0;
    std::vector<double> cameAt;
    for (int frame = 0; frame <= 3 * 60; ++frame) {
        const double t = frame * kFrame;
        DelayedSight::Moment moment;
        moment.time = t;
        const Vec3 at{static_cast<float>(-5 + 5 * t), 0, 0};
        moment.sightings.push_back({&id, carAt(at, {5, 0, 0}), t >= 1 - 1e-9 && t < 2 - 1e-9});
        sight.see(moment, [&](const Vehicle&, const DelayedSight::Moment& m) { cameAt.push_back(m.time); });
        std::vector<Vehicle> seen;
        std::vector<std::uintptr_t> ids;
        sight.vehicles(t, seen, ids);
        const bool expected = t >= 1.25 - 1e-9 && t < 2.25 - 1e-9;
        ASSERT_EQ(seen.size(), expected ? 1u : 0u) << "t = " << t;
        if (expected) {
            EXPECT_NEAR(seen[0].box.centre.x, at.x, 1e-3f) << "carried on to now, t = " << t;
            EXPECT_EQ(ids[0], reinterpret_cast<std::uintptr_t>(&id));
        }
    }
    ASSERT_EQ(cameAt.size(), 1u);
    EXPECT_NEAR(cameAt[0], 1, 1e-9);
}

TEST(DelayedSightTest, TracesAVehicleBackToWhereItEnteredTheView) {
    const Vec3 low{-3, -5, 0}, high{3, 5, 0};
    struct Case {
        const char* what;
        Vec3 centre, velocity;
        Vec3 entry;
        float seconds;
    };
    const Case cases[] = {
        {"left to right", {1, 2, 0}, {5, 0, 0}, {-3, 2, 0}, 0.8f},
        {"right to left", {1, 2, 0}, {-4, 0, 0}, {3, 2, 0}, 0.5f},
        {"downwards, nearer the top than the side", {0, 4, 0}, {3, -4, 0}, {-0.75f, 5, 0}, 0.25f},
        {"outside already", {-4, 0, 0}, {5, 0, 0}, {-4, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const auto entry = DelayedSight::enteredView(carAt(c.centre, c.velocity), low, high);
        ASSERT_TRUE(entry) << c.what;
        EXPECT_NEAR(entry->vehicle.box.centre.x, c.entry.x, 1e-4f) << c.what;
        EXPECT_NEAR(entry->vehicle.box.centre.y, c.entry.y, 1e-4f) << c.what;
        EXPECT_NEAR(entry->secondsBefore, c.seconds, 1e-4f) << c.what;
    }
    EXPECT_FALSE(DelayedSight::enteredView(carAt({0, 0, 0}, {0.1f, 0, 0}), low, high)) << "standing";
}

/// Runs a 60 Hz clock from `from` until the timing changes from `holding` (or `until`); returns when.
double firstChange(HoldTiming& timing, double from, double until, bool holding, bool wanted,
                   double switchAbsolute) {
    for (double t = from; t <= until + 1e-9; t += kFrame) {
        const float switchAt = std::isfinite(switchAbsolute) ? static_cast<float>(switchAbsolute - t) : 1e9f;
        if (timing.changeNow(t, holding, wanted, switchAt)) {
            return t;
        }
    }
    return -1;
}

// Changes asked for now come late by up to the timing error; those the plan foresees come up to the
// error early or late; the errors fall both ways; none comes within the dwell of the one before.
TEST(HoldTimingTest, ChangesComeWithinTheErrorAndNeverWithinTheDwell) {
    const PersonLimits limits;
    HoldTiming timing(limits, 7);
    double t = 0;
    int early = 0, late = 0;
    for (int change = 0; change < 200; ++change) {
        const bool holding = change % 2 == 0;
        double at = 0;
        if (change % 4 < 2) {
            // Asked for at once, a second after the last change.
            const double asked = t + 1;
            at = firstChange(timing, asked, asked + 1, holding, !holding, INFINITY);
            ASSERT_GE(at, asked - 1e-9);
            EXPECT_LE(at, asked + limits.timing + kFrame);
        } else {
            // Foreseen half a second ahead of the moment the plan switches.
            const double switchAbsolute = t + 1;
            at = firstChange(timing, switchAbsolute - 0.5, switchAbsolute + 1, holding, holding,
                             switchAbsolute);
            ASSERT_GE(at, 0);
            EXPECT_GE(at, switchAbsolute - limits.timing - kFrame);
            EXPECT_LE(at, switchAbsolute + limits.timing + kFrame);
            early += at < switchAbsolute - kFrame ? 1 : 0;
            late += at > switchAbsolute + kFrame ? 1 : 0;
        }
        timing.changed(at);
        // Right after a change, the other way is not taken however much the plan asks for it.
        EXPECT_FALSE(timing.changeNow(at + limits.dwell - kFrame, !holding, holding, 1e9f));
        timing.clear();
        t = at;
    }
    EXPECT_GT(early, 20);
    EXPECT_GT(late, 20);
}

TEST(HoldTimingTest, TheSeedDecidesTheErrors) {
    const PersonLimits limits;
    auto changes = [&](std::uint64_t seed) {
        HoldTiming timing(limits, seed);
        std::vector<double> at;
        for (int i = 0; i < 20; ++i) {
            const double t = firstChange(timing, i, i + 1, i % 2 == 0, i % 2 != 0, INFINITY);
            timing.changed(t);
            at.push_back(t);
        }
        return at;
    };
    EXPECT_EQ(changes(3), changes(3));
    EXPECT_NE(changes(3), changes(4));
}

} // namespace
