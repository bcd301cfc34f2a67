/*
 * Sends the remote switch request over real HTTP to a loopback server and checks the four static
 * flags in Const, the posted form and the log. The tests that send a request go through
 * runRequest, which points "switch.origin" at the server, starts the routine and steps frames
 * until it ends. The flags are static and outlive any bridge, so a test that expects particular
 * flags after several responses has to reset them in between.
 */
#include "engine/net/http_post.h"
#include "engine/services/settings.h"
#include "tests/engine/net/loopback_http_server.h"
#include "tests/platform/BridgeFixture.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

/// The endpoint's answer: the inner object encoded as a JSON string.
std::string twiceEncoded(const std::string& inner) {
    // Dumping a JSON string value adds the quotes and escapes: {"status":"1"} becomes
    // "{\"status\":\"1\"}".
    return nlohmann::json(inner).dump();
}

class RemoteSwitchTest : public BridgeFixture {
protected:
    ~RemoteSwitchTest() override { engine::settings().clear(); }

    /// Starts RequestServer against `origin` and runs frames until it has finished (or 10 s passed).
    void runRequest(AdsManagerInfo& bridge, const std::string& origin) {
        engine::settings().set("switch.origin", origin);
        const auto handle = bridge.startRoutine(bridge.RequestServer());
        // The routine moves on only while frames run, and the sleep gives the network time: 1000
        // rounds of 10 ms make the 10 s limit.
        for (int i = 0; i < 1000 && world().routines().running(handle.id()); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A fatal assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_FALSE(world().routines().running(handle.id()));
    }
};

// The field order is the order of the braces in the case table: {true, false, true, false} means
// adShow and forceToExit.
struct Switches {
    bool adShow, permanent_banner, forceToExit, autoVedio;
    bool operator==(const Switches&) const = default;
};

Switches current() {
    return {Const::adShow, Const::permanent_banner, Const::forceToExit, Const::autoVedio};
}

TEST_F(RemoteSwitchTest, ResponsesSetTheSwitchesAsDescribed) {
    struct Case {
        const char* name;
        std::string inner;
        Switches expected;
    };
    // The outer status decides first: with "0" even a set "1002" entry changes nothing. With "1"
    // adShow is set, and the entries 1002, 1011 and 1014 then switch permanent_banner, forceToExit
    // and autoVedio, each by its own status.
    const std::vector<Case> cases = {
        {"status 0 changes nothing", R"({"status":"0","data":{"1002":{"status":"1"}}})", {}},
        {"status 1 without data only sets adShow", R"({"status":"1"})", {true, false, false, false}},
        {"permanent banner", R"({"status":"1","data":{"1002":{"status":"1"}}})", {true, true, false, false}},
        {"force to exit", R"({"status":"1","data":{"1011":{"status":"1"}}})", {true, false, true, false}},
        {"auto video", R"({"status":"1","data":{"1014":{"status":"1"}}})", {true, false, false, true}},
        {"all three",
         R"({"status":"1","data":{"1002":{"status":"1"},"1011":{"status":"1"},"1014":{"status":"1"}}})",
         {true, true, true, true}},
        {"a switch with status 0 stays off",
         R"({"status":"1","data":{"1011":{"status":"0"}}})",
         {true, false, false, false}},
    };
    AdsManagerInfo& bridge = makeBridge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bridge handles every case, so a flag set by the previous response would
        // otherwise count as a result of this one.
        Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
        engine::test::LoopbackHttpServer server(twiceEncoded(c.inner));
        runRequest(bridge, server.origin());
        EXPECT_EQ(current(), c.expected);
        // The body is logged as it arrived, still in its outer quotes and escapes.
        EXPECT_TRUE(logs.contains("===================" + twiceEncoded(c.inner) + "\n"));
    }
}

TEST_F(RemoteSwitchTest, PostsTheFormToTheEndpointPath) {
    engine::test::LoopbackHttpServer server(twiceEncoded(R"({"status":"0"})"));
    runRequest(makeBridge(), server.origin());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(requests[0].rfind("POST /s/SwitchingState.aspx HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    // The blank line ends the headers, so this pins down the entire body, with nothing after it.
    EXPECT_TRUE(requests[0].ends_with("\r\n\r\ngameid=1045&platid=1117&versionnumber=1100")) << requests[0];
}

TEST_F(RemoteSwitchTest, AFailedRequestLogsTheErrorAndStillInitialisesOnlyOnce) {
    std::string closedOrigin;
    {
        engine::test::LoopbackHttpServer gone("");
        // The server stops at the end of this scope, which leaves an address that was valid but
        // where nothing listens any more.
        closedOrigin = gone.origin();
    }
    AdsManagerInfo& bridge = makeBridge();
    runRequest(bridge, closedOrigin);
    EXPECT_EQ(current(), Switches{});
    // The list holds exactly one message, so creating the bridge and the failed request together
    // initialise the host once.
    EXPECT_EQ(host->sent(), (std::vector<std::string>{R"({"cmd":"2","exit":"0"})"}));
    EXPECT_TRUE(logs.contains("==================================checkInit True\n"));
    // A response body starts with a quote, being a JSON string, so a quote right after the '=' run
    // would mean that one was logged.
    EXPECT_FALSE(logs.contains("===================\"")) << "no body is logged for a failed request";
}

TEST_F(RemoteSwitchTest, BadBodiesAndErrorStatusKeepTheSwitches) {
    struct Case {
        std::string body;
        int status;
    };
    // Each body fails at another stage: the outer value is an object and not a string, the outer
    // text is no JSON, or the inner text is none. The last body would set adShow with status 200,
    // so only the 500 keeps it out.
    const std::vector<Case> cases = {
        {R"({"status":"1"})", 200}, // not encoded twice
        {"not json", 200},
        {twiceEncoded("not json"), 200},
        {twiceEncoded(R"({"status":"1"})"), 500},
    };
    AdsManagerInfo& bridge = makeBridge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        engine::test::LoopbackHttpServer server(c.body, c.status);
        runRequest(bridge, server.origin());
        EXPECT_EQ(current(), Switches{});
    }
    EXPECT_TRUE(logs.contains("HTTP status 500"));
}

TEST_F(RemoteSwitchTest, OnlyHttpsOrLoopbackHttpIsRequested) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // "127.0.0.1.example.com" begins like the loopback address but is another host, so the whole
    // host name has to be compared. Loopback excuses only plain http, not ftp.
    for (Case c : {Case{"https://switch.example.com/s/SwitchingState.aspx", true},
                   Case{"http://127.0.0.1:8080/s/SwitchingState.aspx", true},
                   Case{"http://switch.example.com/s/SwitchingState.aspx", false},
                   Case{"http://127.0.0.1.example.com/x", false}, Case{"ftp://127.0.0.1/x", false},
                   Case{"file:///etc/passwd", false}, Case{"not a url", false}}) {
        EXPECT_EQ(engine::isAllowedRequestUrl(c.url), c.allowed) << c.url;
    }
    EXPECT_EQ(Const::SERVER_URL(), "https://switch.curbside.invalid/s/SwitchingState.aspx");
}

} // namespace
