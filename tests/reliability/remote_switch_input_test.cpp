// Remote switch bodies of every bad kind change only what a well-formed body says, and never crash.
#include "engine/net/http_post.h"
#include "engine/services/settings.h"
#include "tests/engine/net/loopback_http_server.h"
#include "tests/platform/BridgeFixture.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Feeds remote switch bodies to the bridge and compares four global flags with the values expected
// for each body. The first test hands bodies straight to applySwitches, while the other two fetch
// theirs from a loopback server to check the size limit and how a hostile body appears in the log.
// The flags are static state shared by all cases, so the table test clears them before each body.
struct Switches {
    bool adShow, permanent_banner, forceToExit, autoVedio;
    bool operator==(const Switches&) const = default;
};

Switches current() {
    return {Const::adShow, Const::permanent_banner, Const::forceToExit, Const::autoVedio};
}

// Dumping a string as JSON quotes and escapes it, so the result is a JSON string whose content is
// itself JSON. That is the form the bridge accepts: the same object encoded once, or three times,
// changes nothing.
std::string twice(const std::string& inner) {
    return nlohmann::json(inner).dump();
}

class RemoteSwitchInputTest : public BridgeFixture {};

TEST_F(RemoteSwitchInputTest, BodiesSetOnlyWhatTheirWellFormedPartsSay) {
    struct Case {
        const char* what;
        std::string body;
        // Values follow the member order of Switches, and {} means all four false. {true, false,
        // false, false} is a body whose outer status counts but whose data switches on nothing.
        Switches expected;
    };
    // The "status 0" case edits this text by position: the first 11 characters are {"status":" and
    // index 11 is the digit 1, which is replaced by 0. Changing the start of the text moves that
    // index.
    const std::string all =
        R"({"status":"1","data":{"1002":{"status":"1"},"1011":{"status":"1"},"1014":{"status":"1"}}})";
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // The "huge inner" body has status "1", which alone would set adShow as in "no data";
    // expecting {} there means the whole body is refused for its size.
    const std::vector<Case> cases = {
        {"well formed", twice(all), {true, true, true, true}},
        {"empty", "", {}},
        {"not JSON", "<html>502 Bad Gateway</html>", {}},
        {"encoded once", all, {}},
        {"encoded three times", twice(twice(all)), {}},
        {"outer a number", "1", {}},
        {"outer an array", "[" + twice(all) + "]", {}},
        {"inner not JSON", twice("status=1"), {}},
        {"inner an array", twice(R"(["status","1"])"), {}},
        {"status a number", twice(R"({"status":1,"data":{"1011":{"status":"1"}}})"), {}},
        {"status true", twice(R"({"status":true})"), {}},
        {"status 1.0", twice(R"({"status":"1.0"})"), {}},
        {"status missing", twice(R"({"data":{"1011":{"status":"1"}}})"), {}},
        {"status 0", twice(all.substr(0, 11) + "0" + all.substr(12)), {}},
        {"no data", twice(R"({"status":"1"})"), {true, false, false, false}},
        {"data an array", twice(R"({"status":"1","data":[{"status":"1"}]})"), {true, false, false, false}},
        {"data a string", twice(R"({"status":"1","data":"1011"})"), {true, false, false, false}},
        {"switch a string", twice(R"({"status":"1","data":{"1011":"1"}})"), {true, false, false, false}},
        {"switch status a number",
         twice(R"({"status":"1","data":{"1011":{"status":1}}})"),
         {true, false, false, false}},
        {"switch status missing", twice(R"({"status":"1","data":{"1011":{}}})"), {true, false, false, false}},
        {"unknown switches",
         twice(R"({"status":"1","data":{"9999":{"status":"1"}}})"),
         {true, false, false, false}},
        {"deeply nested outer", deep, {}},
        {"deeply nested inner", twice(deep), {}},
        {"huge inner", twice(R"({"status":"1","pad":")" + std::string(200'000, 'x') + "\"}"), {}},
    };
    AdsManagerInfo& bridge = makeBridge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, flags set by the well-formed first case would still be true in the
        // cases that expect none.
        Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
        bridge.applySwitches(c.body);
        EXPECT_EQ(current(), c.expected);
    }
}

TEST_F(RemoteSwitchInputTest, AHugeResponseIsRefusedAndLoggedShort) {
    // 3 * 1024 * 1024 is 3145728 bytes, three times the 1048576 allowed.
    engine::test::LoopbackHttpServer server(std::string(3 * 1024 * 1024, 'x'));
    const engine::HttpResult result =
        engine::FormPost::run(server.origin() + "/s/SwitchingState.aspx", {}, std::chrono::seconds(10));
    EXPECT_FALSE(result.ok);
    // The part received before the limit was hit is not handed to the caller.
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(result.error, "response body larger than 1048576 bytes");
}

TEST_F(RemoteSwitchInputTest, ABodyWithControlCharactersIsLoggedEscapedAndCut) {
    const std::string body = "\"not a switch\n[error] forged\"" + std::string(10'000, 'y');
    engine::test::LoopbackHttpServer server(body);
    engine::settings().set("switch.origin", server.origin());
    AdsManagerInfo& bridge = makeBridge();
    const auto handle = bridge.startRoutine(bridge.RequestServer());
    // The request runs over a real socket, so each frame is followed by a 10 ms pause. The loop
    // ends as soon as the routine does and gives up after 1000 rounds, at least 10 seconds.
    for (int i = 0; i < 1000 && world().routines().running(handle.id()); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Cleared before the assertion, which leaves the test on failure and would otherwise leave the
    // local origin set for later tests.
    engine::settings().clear();
    ASSERT_FALSE(world().routines().running(handle.id()));
    EXPECT_TRUE(logs.contains("===================\"not a switch\\n[error] forged\"yyy"));
    EXPECT_FALSE(logs.contains("\n[error] forged"));
    // The body ends in 10000 y's, so not finding 1000 in a row shows that it was cut, while the
    // three y's above show that its beginning was kept.
    EXPECT_FALSE(logs.contains(std::string(1000, 'y')));
    EXPECT_TRUE(logs.contains("more bytes)"));
    EXPECT_EQ(current(), Switches{});
}

} // namespace
