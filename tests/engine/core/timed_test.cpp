/*
 * Drives delayed calls and coroutine routines by stepping a World at a fixed 60 frames a second.
 * Components record what ran, and the tests compare those records after a set amount of world
 * time. The two mechanisms differ when an object is deactivated: a delayed call still runs, while
 * a routine is stopped for good.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to whole frames, so the time that passes may differ a little from the time asked for:
// 0.19 s is 11.4 frames and runs 11, about 0.183 s.
void runFor(World& world, float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        world.step(kFrame);
    }
}

struct Caller : Component {
    std::vector<std::string> calls;
};

TEST(DelayedCallTest, RunsOnceAfterItsDelayInDueOrder) {
    World world;
    auto& c = world.createObject("c").addComponent<Caller>();
    // Queued before "early" on purpose, so the recorded order shows that the due time decides and
    // not the order of the calls.
    c.invoke("late", 0.5f, [&] { c.calls.push_back("late"); });
    c.invoke("early", 0.2f, [&] { c.calls.push_back("early"); });
    EXPECT_TRUE(c.isInvoking("late"));
    runFor(world, 0.19f);
    EXPECT_TRUE(c.calls.empty());
    // Three more frames make 14, about 0.233 s, which is past 0.2 but well before 0.5.
    runFor(world, 0.05f);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"early"}));
    runFor(world, 1.0f);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_FALSE(c.isInvoking("late"));
}

TEST(DelayedCallTest, CancelAllOrByNameAndDeathOfOwner) {
    World world;
    auto& c = world.createObject("c").addComponent<Caller>();
    c.invoke("a", 0.1f, [&] { c.calls.push_back("a"); });
    c.invoke("b", 0.1f, [&] { c.calls.push_back("b"); });
    c.cancelInvoke("a");
    runFor(world, 0.2f);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"b"}));

    c.invoke("a", 0.1f, [&] { c.calls.push_back("a"); });
    c.invoke("b", 0.1f, [&] { c.calls.push_back("b"); });
    c.cancelInvoke();
    runFor(world, 0.2f);
    // The single entry is the "b" from the first round, so neither of the new calls ran.
    EXPECT_EQ(c.calls.size(), 1u);

    bool ran = false;
    GameObject& doomed = world.createObject("doomed");
    // The action writes to a local variable, so the result can still be read after the owner is
    // destroyed.
    doomed.addComponent<Caller>().invoke("x", 0.1f, [&] { ran = true; });
    world.destroy(doomed);
    runFor(world, 0.2f);
    EXPECT_FALSE(ran);
}

// Both calls fall due in the same frame, and the first cancels the second while that batch is
// being run. A runner that settled beforehand what to call would still record "second".
TEST(DelayedCallTest, SurvivesDeactivationAndMayCancelItsBatchMates) {
    World world;
    GameObject& o = world.createObject("o");
    auto& c = o.addComponent<Caller>();
    c.invoke("first", 0.1f, [&] {
        c.calls.push_back("first");
        c.cancelInvoke("second");
    });
    c.invoke("second", 0.1f, [&] { c.calls.push_back("second"); });
    o.setActive(false);
    runFor(world, 0.2f);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"first"}));
}

struct Stepper : Component {
    std::vector<std::pair<std::string, double>> steps;
    // Notes the world time at each stage, so the tests can measure the waits between them.
    Routine walk() {
        steps.emplace_back("begin", world().time().time);
        co_await WaitSeconds{0.5f};
        steps.emplace_back("half", world().time().time);
        co_await NextFrame{};
        steps.emplace_back("next", world().time().time);
        co_await WaitSeconds{1.0f};
        steps.emplace_back("end", world().time().time);
    }
};

TEST(RoutineTest, RunsToFirstWaitAtOnceThenWaitsBetweenSteps) {
    World world;
    auto& s = world.createObject("s").addComponent<Stepper>();
    world.step(kFrame);
    const double t0 = world.time().time;
    s.startRoutine(s.walk());
    // The part before the first co_await runs inside startRoutine, without a step of the world.
    ASSERT_EQ(s.steps.size(), 1u);
    runFor(world, 0.49f);
    EXPECT_EQ(s.steps.size(), 1u);
    // 29 frames have passed and three more follow, which covers both the end of the 0.5 s wait and
    // the single frame after it.
    runFor(world, 0.05f);
    ASSERT_EQ(s.steps.size(), 3u);
    // A wait can end only on a frame, so it may be off by up to one frame; the factor 1.01 leaves
    // room for rounding.
    EXPECT_NEAR(s.steps[1].second - t0, 0.5, kFrame * 1.01);
    EXPECT_NEAR(s.steps[2].second - s.steps[1].second, kFrame, 1e-6);
    runFor(world, 1.1f);
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_NEAR(s.steps[3].second - s.steps[2].second, 1.0, kFrame * 1.01);
}

TEST(RoutineTest, StopsOnDeactivationDestructionOrRequest) {
    World world;
    GameObject& o = world.createObject("o");
    auto& s = o.addComponent<Stepper>();
    s.startRoutine(s.walk());
    // Switching off and on again within the same frame is enough to end the routine; it does not
    // pick up where it stopped.
    o.setActive(false);
    o.setActive(true);
    runFor(world, 2.0f);
    EXPECT_EQ(s.steps.size(), 1u);

    s.steps.clear();
    RoutineHandle h = s.startRoutine(s.walk());
    s.stopRoutine(h);
    runFor(world, 2.0f);
    // The one entry is the new run's "begin", recorded before stopRoutine was called.
    EXPECT_EQ(s.steps.size(), 1u);

    s.steps.clear();
    s.startRoutine(s.walk());
    world.destroy(o);
    runFor(world, 2.0f);
    EXPECT_EQ(world.routines().size(), 0u);

    GameObject& inactive = world.createObject("inactive");
    inactive.setActive(false);
    auto& t = inactive.addComponent<Stepper>();
    // On an inactive object the start is refused and not even the part before the first wait runs.
    EXPECT_FALSE(t.startRoutine(t.walk()));
    EXPECT_TRUE(t.steps.empty());
}

TEST(RoutineTest, RoutineMayDeactivateItsOwnObject) {
    struct SelfStop : Component {
        int after = 0;
        Routine run() {
            // Waiting first moves the deactivation into a world step, when the routine is being
            // resumed by the scheduler.
            co_await NextFrame{};
            gameObject().setActive(false);
            ++after; // the frame is destroyed only once it suspends again
            co_await NextFrame{};
            ++after;
        }
    };
    World world;
    auto& s = world.createObject("s").addComponent<SelfStop>();
    s.startRoutine(s.run());
    runFor(world, 0.2f);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST(RoutineTest, WaitUntilChecksEachFrame) {
    struct Waiter : Component {
        bool go = false;
        bool done = false;
        Routine run() {
            co_await WaitUntil{[this] { return go; }};
            done = true;
        }
    };
    World world;
    auto& w = world.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.run());
    runFor(world, 0.5f);
    EXPECT_FALSE(w.done);
    w.go = true;
    // One step is enough, as the condition is read again in each frame.
    world.step(kFrame);
    EXPECT_TRUE(w.done);
}

} // namespace
