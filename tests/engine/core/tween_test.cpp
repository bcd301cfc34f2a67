/*
 * Checks the easing curves, single tweens, sequences and timers that a World plays as it is
 * stepped. Each test hands a tween to world.tweens(), runs a number of fixed frames and reads the
 * transform it drives. Starting, pausing, looping and killing are seen through the value reached,
 * the completion callback and the count of tweens still held.
 */
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole frame. The sample times in the tests keep a little distance from the
// turning points for that reason.
void runFor(World& world, float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        world.step(kFrame);
    }
}

TEST(EaseTest, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The Back curves leave the range 0..1. The two mirror each other: OutBack at 0.5 is 1 minus
    // InBack at 0.5, so -0.0876975 becomes 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutBack, 0.0f, 0.0f},       {Ease::OutBack, 1.0f, 1.0f},       {Ease::InBack, 1.0f, 1.0f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    }
    // OutBack overshoots: its peak is about 1.1 between t = 0.5 and 0.8.
    float peak = 0;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, evaluateEase(Ease::OutBack, static_cast<float>(i) / 100.0f));
    }
    EXPECT_NEAR(peak, 1.1, 0.01);
}

TEST(TweenTest, MovesFromCurrentValueAndCompletesOnce) {
    World world;
    GameObject& o = world.createObject("o");
    o.transform().setPosition({1, 0});
    int completions = 0;
    // The start is not given; it is the x of 1 that the object has. Halfway to 3 is therefore 2.
    world.tweens().play(tweenMoveX(o.transform(), 3, 1.0f)).setEase(Ease::Linear).onComplete([&] {
        ++completions;
    });
    runFor(world, 0.5f + kFrame); // the first frame places the tween at its start
    EXPECT_NEAR(o.transform().position().x, 2.0f, 0.02f);
    runFor(world, 1.0f);
    // Half a second past the end the value rests on the target exactly, and the finished tween has
    // been dropped.
    EXPECT_FLOAT_EQ(o.transform().position().x, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world.tweens().size(), 0u);
}

TEST(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
    World world;
    GameObject& o = world.createObject("o");
    world.tweens().play(tweenScale(o.transform(), 2.0f, 0.5f)).setDelay(0.5f);
    o.transform().setLocalScale({1.5f, 1.5f, 1.5f}); // changed before the delay ends: the tween starts here
    runFor(world, 0.45f);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.5f);
    // With the 27 frames before, this makes 64 frames or about 1.07 s, just past the 0.5 s delay
    // plus the 0.5 s tween.
    runFor(world, 0.6f + kFrame);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 2.0f);
}

TEST(TweenTest, YoyoLoopsReturnAndEndlessLoopsNeverComplete) {
    World world;
    GameObject& o = world.createObject("o");
    bool completed = false;
    world.tweens()
        .play(tweenMoveY(o.transform(), 1, 0.5f))
        .setEase(Ease::Linear)
        .setLoops(2, LoopType::Yoyo)
        .onComplete([&] { completed = true; });
    // The first loop goes up to 1 in 0.5 s, and the second comes back down over the next 0.5 s.
    runFor(world, 0.5f + kFrame);
    EXPECT_NEAR(o.transform().position().y, 1.0f, 0.04f);
    runFor(world, 0.25f);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.04f);
    runFor(world, 0.3f);
    // An even number of Yoyo loops ends on the start value, not on the tween's target.
    EXPECT_FLOAT_EQ(o.transform().position().y, 0.0f);
    EXPECT_TRUE(completed);

    bool endless = false;
    world.tweens()
        .play(tweenMoveY(o.transform(), 1, 0.1f))
        .setLoops(kInfiniteLoops, LoopType::Yoyo)
        .onComplete([&] { endless = true; });
    runFor(world, 3.0f);
    EXPECT_FALSE(endless);
    // The one tween held is the endless one, so the finished one above is gone.
    EXPECT_EQ(world.tweens().size(), 1u);
}

TEST(TweenTest, PauseResumeAndKillById) {
    World world;
    GameObject& o = world.createObject("o");
    bool completed = false;
    world.tweens().play(tweenMoveX(o.transform(), 10, 1.0f)).setId("CallForRideAnimation").onComplete([&] {
        completed = true;
    });
    runFor(world, 0.3f);
    world.tweens().pause("CallForRideAnimation");
    // Read after the pause, so that the comparison below shows no movement at all while paused.
    const float x = o.transform().position().x;
    runFor(world, 0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, x);
    EXPECT_TRUE(world.tweens().has("CallForRideAnimation"));
    world.tweens().play("CallForRideAnimation");
    // The tween has now run for about 0.5 s of its 1 s; the paused time does not count.
    runFor(world, 0.2f);
    EXPECT_GT(o.transform().position().x, x);
    world.tweens().kill("CallForRideAnimation");
    runFor(world, 1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(world.tweens().has("CallForRideAnimation"));
    // Killing leaves the object where it was: it neither jumps to the target nor reports
    // completion.
    EXPECT_LT(o.transform().position().x, 10.0f);
}

TEST(TweenTest, DiesWithItsTarget) {
    World world;
    GameObject& o = world.createObject("o");
    bool completed = false;
    world.tweens().play(tweenRotate(o.transform(), 90, 1.0f)).onComplete([&] { completed = true; });
    runFor(world, 0.2f);
    world.destroy(o);
    runFor(world, 2.0f); // ASan would catch a write into the freed object
    // A tween that loses its target is dropped without its completion callback being called.
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().size(), 0u);
}

TEST(TweenTest, PulseSequenceWithLeadingPauseLoopsForever) {
    World world;
    GameObject& o = world.createObject("o");
    auto seq = world.tweens().sequence();
    auto up = tweenScale(o.transform(), 1.05f, 0.25f);
    up->ease = Ease::OutBack;
    seq->append(up);
    seq->append(tweenScale(o.transform(), 1.0f, 0.25f));
    // Pushes the two scale tweens back to 1.5..1.75 s and 1.75..2.0 s, which gives the duration of
    // 2 s.
    seq->prependInterval(1.5f);
    TweenHandle(seq).setLoops(kInfiniteLoops, LoopType::Yoyo).setId("RBAnimation");
    EXPECT_FLOAT_EQ(seq->duration(), 2.0f);

    runFor(world, 1.4f);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.0f); // still in the pause
    // About 1.75 s in, the point where growing ends and shrinking begins.
    runFor(world, 0.35f);
    EXPECT_GT(o.transform().localScale().x, 1.04f); // near the top of the pulse
    // At about 2.05 s the second loop has just begun, running from the end of the sequence, where
    // the scale is 1.
    runFor(world, 0.3f);
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.01f);
    // Played backwards on the next loop: the pulse comes before the pause.
    runFor(world, 0.3f);
    // At about 2.35 s the backward loop is near position 1.65, inside the growing part. Played
    // forwards again, it would be in the pause with scale 1.
    EXPECT_GT(o.transform().localScale().x, 1.01f);
    world.tweens().kill("RBAnimation");
    runFor(world, 0.1f);
    EXPECT_EQ(world.tweens().size(), 0u);
}

TEST(TweenTest, SequenceJoinsIntervalsAndCallbacks) {
    World world;
    GameObject& o = world.createObject("o");
    std::vector<int> order;
    auto seq = world.tweens().sequence();
    seq->append(tweenMoveX(o.transform(), 1, 0.5f));
    // join starts together with the tween before it, so both moves take 0..0.5 s. The interval
    // follows until 0.75 s, the callback falls there, and the scale tween ends at 1 s.
    seq->join(tweenMoveY(o.transform(), 2, 0.5f));
    seq->appendInterval(0.25f);
    seq->appendCallback([&] { order.push_back(1); });
    seq->append(tweenScale(o.transform(), 0.0f, 0.25f));
    seq->onComplete = [&] { order.push_back(2); };
    EXPECT_FLOAT_EQ(seq->duration(), 1.0f);
    // At 0.6 s the moves are done and the interval is still running, so the callback must not have
    // been called.
    runFor(world, 0.6f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(o.transform().position().y, 2.0f);
    EXPECT_TRUE(order.empty());
    runFor(world, 0.6f);
    // The callback inside the sequence comes before the sequence's own completion.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.0f);
}

TEST(TweenTest, TimerRunsItsAction) {
    World world;
    bool fired = false;
    world.tweens().timer(0.3f, [&] { fired = true; });
    // 15 frames are 0.25 s, short of the delay; six more make 0.35 s and pass it.
    runFor(world, 0.25f);
    EXPECT_FALSE(fired);
    runFor(world, 0.1f);
    EXPECT_TRUE(fired);
}

} // namespace
