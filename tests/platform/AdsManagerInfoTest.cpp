/*
 * Pins down the text messages exchanged between the ad bridge and a native host, and when a reply
 * runs the game's callback. A request stores its callback in onRewardedSuccessful and sends a
 * command; reply then posts text to the host's inbox, and nothing is handled until frame steps the
 * world. There is a single callback slot, shared by video, interstitial and banner requests, so a
 * later request overwrites an earlier one. The scripted host starts in its silent mode, which
 * leaves the tests free to post replies by hand.
 */
#include "tests/platform/BridgeFixture.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class AdsManagerInfoTest : public BridgeFixture {};

TEST_F(AdsManagerInfoTest, InitialisesOnceWithItsLogLines) {
    AdsManagerInfo& bridge = makeBridge();
    EXPECT_TRUE(bridge.hasInit);
    // Creating the bridge has already run the check once, giving the "False" line and the message.
    // This second call may add its "True" line but must send nothing, which the exact comparison
    // of the whole sent list proves.
    bridge.checkInit();
    EXPECT_EQ(host->sent(), (std::vector<std::string>{R"({"cmd":"2","exit":"0"})"}));
    EXPECT_EQ(logs.text(), "==================================checkInit False\n"
                           "==================================sendToNative {\"cmd\":\"2\",\"exit\":\"0\"}\n"
                           "==================================checkInit True\n");
}

TEST_F(AdsManagerInfoTest, ForceToExitSetsTheExitFlag) {
    // Must be set before makeBridge, because the exit value goes out in the message sent while the
    // component is being created. The fixture clears the switch again afterwards.
    Const::forceToExit = true;
    makeBridge();
    EXPECT_EQ(host->sent(), (std::vector<std::string>{R"({"cmd":"2","exit":"1"})"}));
}

TEST_F(AdsManagerInfoTest, RequestsSendTheirMessagesExactly) {
    struct Case {
        const char* name;
        // Takes the bridge as a parameter so that four different member functions fit in one table
        // and run against the same object.
        std::function<void(AdsManagerInfo&, std::function<void()>)> request;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"video", [](AdsManagerInfo& b, std::function<void()> f) { b.PlayAdsVideo(std::move(f)); },
         R"({"cmd":"6"})"},
        {"interstitial",
         [](AdsManagerInfo& b, std::function<void()> f) { b.AddInsertScreenAds(std::move(f)); },
         R"({"cmd":"7"})"},
        {"show banner", [](AdsManagerInfo& b, std::function<void()> f) { b.ShowBanner(std::move(f)); },
         R"({"cmd":"10"})"},
        {"hide banner", [](AdsManagerInfo& b, std::function<void()> f) { b.HideBanner(std::move(f)); },
         R"({"cmd":"11"})"},
    };
    AdsManagerInfo& bridge = makeBridge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        c.request(bridge, [&runs] { ++runs; });
        // The list also holds the start-up message and the requests of earlier cases, so the
        // newest entry is the one to compare.
        EXPECT_EQ(host->sent().back(), c.message);
        EXPECT_TRUE(
            logs.contains(std::string("==================================sendToNative ") + c.message + "\n"));
        EXPECT_TRUE(bridge.onRewardedSuccessful) << "the request's callback is pending";
        // Sending alone must not run the callback; it waits for a successful reply, and the host
        // gives none here.
        EXPECT_EQ(runs, 0);
    }
}

/// Runs a request, then feeds the replies one per frame, and counts the runs of each callback.
struct ReplyCase {
    const char* name;
    std::vector<std::string> replies;
    // Expected total after the whole list of replies, not per reply.
    int videoRuns;
};

TEST_F(AdsManagerInfoTest, RepliesRunTheCallbackOnlyOnSuccessfulClose) {
    // The slot does not remember which request filled it. For "closed early then cmd 9 success",
    // flag 0 leaves the video's callback pending and the later cmd 9 with flag 1 runs it, so the
    // total is 1. With two identical successes the first run empties the slot and the second finds
    // nothing, again giving 1.
    const std::vector<ReplyCase> cases = {
        {"rewarded close runs once", {R"({"cmd":"8","flag":"1"})"}, 1},
        {"second identical reply runs nothing",
         {R"({"cmd":"8","flag":"1"})", R"({"cmd":"8","flag":"1"})"},
         1},
        {"interstitial close also runs it", {R"({"cmd":"9","flag":"1"})"}, 1},
        {"closed early runs nothing", {R"({"cmd":"8","flag":"0"})"}, 0},
        {"closed early then cmd 9 success runs it",
         {R"({"cmd":"8","flag":"0"})", R"({"cmd":"9","flag":"1"})"},
         1},
        {"cmd 6 with flag 1 runs nothing", {R"({"cmd":"6","flag":"1"})"}, 0},
        {"no flag runs nothing", {R"({"cmd":"8"})"}, 0},
        {"no cmd runs nothing", {R"({"flag":"1"})"}, 0},
        {"cmd not a number runs nothing", {R"({"cmd":"8x","flag":"1"})"}, 0},
        {"other keys are ignored", {R"({"extra":"x","flag":"1","cmd":"8"})"}, 1},
    };
    AdsManagerInfo& bridge = makeBridge();
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        bridge.PlayAdsVideo([&runs] { ++runs; });
        for (const std::string& r : c.replies) {
            reply(r);
            frame();
        }
        EXPECT_EQ(runs, c.videoRuns);
        // Cases that expect no run leave the callback in place, and it refers to this iteration's
        // runs. Emptying the slot keeps it from outliving that variable and from leaking into the
        // next case.
        bridge.onRewardedSuccessful = nullptr;
    }
}

TEST_F(AdsManagerInfoTest, ASecondRequestReplacesTheFirst) {
    AdsManagerInfo& bridge = makeBridge();
    int video = 0;
    int interstitial = 0;
    bridge.PlayAdsVideo([&] { ++video; });
    bridge.AddInsertScreenAds([&] { ++interstitial; });
    // Both replies wait in the inbox for one frame. The cmd 8 reply runs the interstitial
    // callback, as that is what the slot now holds, and the cmd 9 reply finds the slot empty:
    // video stays 0 and interstitial ends at 1, not 2.
    reply(R"({"cmd":"8","flag":"1"})");
    reply(R"({"cmd":"9","flag":"1"})");
    frame();
    EXPECT_EQ(video, 0);
    EXPECT_EQ(interstitial, 1);
}

TEST_F(AdsManagerInfoTest, MalformedRepliesAreLoggedAndIgnored) {
    // Valid JSON counts as malformed too when its shape is wrong: a number or boolean where a
    // string is expected, or a root that is not an object. By contrast, the well-formed "8x" in
    // the reply table above is simply a command that matches nothing.
    const std::vector<std::string> bad = {"not json",       R"({"cmd":8,"flag":"1"})",
                                          R"(["cmd","8"])", R"({"cmd":"8","flag":true})",
                                          R"("text")",      ""};
    AdsManagerInfo& bridge = makeBridge();
    int runs = 0;
    bridge.PlayAdsVideo([&] { ++runs; });
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        reply(text);
        frame();
        // The raw text is logged even when it cannot be parsed, followed by a separate error line.
        // For the empty reply both lines consist of just their prefix.
        EXPECT_TRUE(logs.contains("==============" + text + "\n"));
        EXPECT_TRUE(logs.contains("======================ReceiveJavaMessage erro " + text + "\n"));
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(bridge.onRewardedSuccessful) << "a malformed reply leaves the callback pending";
}

TEST_F(AdsManagerInfoTest, ACallbackMayMakeANewRequest) {
    AdsManagerInfo& bridge = makeBridge();
    int second = 0;
    // The slot has to be emptied before the callback runs, not after. Otherwise the inner request
    // would be wiped as soon as the outer callback returned, and second would stay 0.
    bridge.PlayAdsVideo([&] { bridge.PlayAdsVideo([&] { ++second; }); });
    reply(R"({"cmd":"8","flag":"1"})");
    frame();
    reply(R"({"cmd":"8","flag":"1"})");
    frame();
    EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerInfoTest, RepliesFromAnotherThreadAreHandledOnTheMainLoopInOrder) {
    AdsManagerInfo& bridge = makeBridge();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    constexpr int kReplies = 50;
    // Each successful close runs the pending callback, which records its number and requests the next.
    std::function<void(int)> requestNumber = [&](int n) {
        bridge.PlayAdsVideo([&, n] {
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            order.push_back(n);
            requestNumber(n + 1);
        });
    };
    requestNumber(0);
    std::thread hostThread([this] {
        // Every success is followed by a failure, 100 messages in all. The failures must leave the
        // pending callback alone, so the numbers still run from 0 to 49 without gaps.
        for (int i = 0; i < kReplies; ++i) {
            reply(R"({"cmd":"8","flag":"1"})");
            reply(R"({"cmd":"8","flag":"0"})");
        }
    });
    // Joining first means all messages are queued before the check, so an empty order shows that
    // posting by itself runs no callback.
    hostThread.join();
    EXPECT_TRUE(order.empty()) << "nothing is handled off the main loop";
    // One frame must drain the whole queue, including successes meant for callbacks that were
    // requested during that same drain.
    frame();
    // Stops the test on a wrong size, so the indexing below stays in range.
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kReplies));
    for (int i = 0; i < kReplies; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_TRUE(allOnMain);
}

TEST_F(AdsManagerInfoTest, LaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
    // Each load of this scene creates another bridge object, which is what puts the duplicate
    // handling to the test.
    world().registerScene(
        1, "game", [](engine::World& w) { w.createObject("AdsManager").addComponent<AdsManagerInfo>(); });
    world().loadSceneNow(1);
    AdsManagerInfo* first = AdsManagerInfo::Instance;
    ASSERT_NE(first, nullptr);
    world().loadSceneNow(1);
    frame();
    EXPECT_EQ(AdsManagerInfo::Instance, first);
    int bridges = 0;
    for (engine::GameObject* o : world().objects()) {
        // The comparison adds 1 for an object that carries a bridge and 0 otherwise.
        bridges += o->getComponent<AdsManagerInfo>() != nullptr;
    }
    EXPECT_EQ(bridges, 1);
    EXPECT_EQ(host->sent().size(), 1u) << "initialised once per run of the app";
}

TEST_F(AdsManagerInfoTest, ScriptedHostRepliesAsConfigured) {
    struct Case {
        engine::ScriptedHost::Reply mode;
        int runs;
    };
    AdsManagerInfo& bridge = makeBridge();
    for (Case c :
         {Case{engine::ScriptedHost::Reply::Rewarded, 1}, Case{engine::ScriptedHost::Reply::ClosedEarly, 0},
          Case{engine::ScriptedHost::Reply::Never, 0}}) {
        // Set before the request, because this host answers requests by itself; no reply is posted
        // by hand in this test.
        host->setReply(c.mode);
        int runs = 0;
        bridge.PlayAdsVideo([&] { ++runs; });
        frame();
        frame();
        EXPECT_EQ(runs, c.runs);
        // After the early close and the missing reply the callback is still pending and refers to
        // this iteration's counter.
        bridge.onRewardedSuccessful = nullptr;
    }
}

} // namespace
