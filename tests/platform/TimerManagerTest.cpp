/*
 * Moves a hand-set clock and sends focus changes to check how TimerManager measures absence and
 * play time. Requests for adverts are observed as messages on a scripted host that never replies.
 */
#include "platform/TimerManager.h"

#include "tests/engine/scoped_services.h"
#include "tests/platform/BridgeFixture.h"

namespace {

/// A world whose real clock the test sets.
class TimerManagerTest : public ::testing::Test {
protected:
    TimerManagerTest() {
        // The host must be in place before AdsManagerInfo is created, because creating it already
        // sends the initialise message.
        host = &services_.use(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Never));
        world.createObject("AdsManager").addComponent<AdsManagerInfo>();
    }
    ~TimerManagerTest() override { world_.reset(); }

    engine::test::ScopedServices services_;
    double clock = 0;
    // The lambda reads the member on each call, so assigning clock is enough to move the world's
    // time.
    std::unique_ptr<engine::World> world_ =
        std::make_unique<engine::World>(engine::World::Options{.realClock = [this] { return clock; }});
    engine::World& world = *world_;
    engine::ScriptedHost* host = nullptr;
};

TEST_F(TimerManagerTest, AbsenceOfSixtySecondsOrMoreRequestsAnInterstitial) {
    struct Case {
        double away;
        bool interstitial;
    };
    TimerManager& timer = world.createObject("Timer").addComponent<TimerManager>();
    // The limit is inclusive: 59.75 requests nothing and 60.0 does. The closing 0.5 after 600
    // shows that absences are not added together.
    for (Case c :
         {Case{59.0, false}, Case{59.75, false}, Case{60.0, true}, Case{600.0, true}, Case{0.5, false}}) {
        SCOPED_TRACE(c.away);
        // The host keeps messages from setup and earlier cases, so only growth from this count
        // matters.
        const auto sentBefore = host->sent().size();
        clock += 4; // whole and binary-exact stamps, so the float arithmetic is exact
        world.sendApplicationFocus(false);
        clock += c.away;
        world.sendApplicationFocus(true);
        EXPECT_FLOAT_EQ(timer.PauseTimer, static_cast<float>(c.away));
        const bool requested =
            host->sent().size() == sentBefore + 1 && host->sent().back() == R"({"cmd":"7"})";
        EXPECT_EQ(requested, c.interstitial);
        EXPECT_EQ(host->sent().size(), sentBefore + (c.interstitial ? 1 : 0));
    }
}

TEST_F(TimerManagerTest, FocusGainWithoutALossIsNoAbsence) {
    TimerManager& timer = world.createObject("Timer").addComponent<TimerManager>();
    // Were the absence counted from zero, this would read as 500 seconds and request an advert.
    clock = 500;
    world.sendApplicationFocus(true);
    EXPECT_EQ(timer.PauseTimer, 0.0f);
    EXPECT_EQ(host->sent().size(), 1u) << "only the initialise message";
}

TEST_F(TimerManagerTest, PlayTimeAddsUpOverRuns) {
    TimerManager& timer = world.createObject("Timer").addComponent<TimerManager>();
    clock = 10;
    timer.recordTime();
    clock = 25;
    timer.IncreaseTime();
    clock = 30;
    timer.recordTime();
    clock = 32.5;
    timer.IncreaseTime();
    // (25 - 10) + (32.5 - 30) = 17.5; the 5 seconds between the runs are left out.
    EXPECT_FLOAT_EQ(timer.AdTimer, 17.5f);
    EXPECT_FLOAT_EQ(timer.currentTime, 32.5f);
}

} // namespace
