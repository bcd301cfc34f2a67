// Host replies of every bad kind: none may run the pending reward, crash, or put raw outside text
// into the log.
#include "tests/platform/BridgeFixture.h"

#include <string>
#include <vector>

namespace {

// Keeps one reward request pending while a long series of bad host replies is fed in, and checks
// after each that the callback has neither run nor been dropped. The shared log is then searched
// for raw control characters, overlong lines and a forged entry, and a single good reply must
// still pay out. The second test turns the order round: success replies arrive before any request
// exists and must not count towards a later one.
class HostReplyInputTest : public BridgeFixture {
protected:
    /// True when no log line carries a raw control character or is longer than the limit allows.
    bool logIsClean() const {
        // The cast matters where char is signed: a byte such as 0xff would be negative there and
        // count as below 0x20. A newline passes because it ends log lines, so a forged line has to
        // be looked for separately.
        for (const char c : logs.text()) {
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) {
                return false;
            }
        }
        std::size_t start = 0;
        for (std::size_t end; (end = logs.text().find('\n', start)) != std::string::npos; start = end + 1) {
            if (end - start > 600) {
                return false;
            }
        }
        return true;
    }
};

// Balanced brackets, so nested(2) is "[[]]": the text is valid JSON and only its depth is unusual.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(HostReplyInputTest, BadRepliesNeverRunTheRewardAndAreLoggedSafely) {
    struct Case {
        const char* what;
        std::string text;
        bool loggedAsError; // "ReceiveJavaMessage erro": not an object of strings
    };
    // Entries marked false are objects holding only strings, so they get past the shape check and
    // must be turned down by value: "8x", " 8" and "8.0" do not pass for 8, nor "01" for 1. The
    // binary entry gives its length of 4 because its first byte is NUL, which would otherwise end
    // the string at once.
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"not JSON", "flag=1&cmd=8", true},
        {"cut short", R"({"cmd":"8","flag":"1")", true},
        {"binary", std::string("\0\xff\xfe{", 4), true},
        {"an array", R"(["cmd","8","flag","1"])", true},
        {"a string", R"("{\"cmd\":\"8\",\"flag\":\"1\"}")", true},
        {"a number", "8", true},
        {"null", "null", true},
        {"nested object", R"({"cmd":{"cmd":"8"},"flag":"1"})", true},
        {"cmd a number", R"({"cmd":8,"flag":"1"})", true},
        {"flag a number", R"({"cmd":"8","flag":1})", true},
        {"flag true", R"({"cmd":"8","flag":true})", true},
        {"cmd null", R"({"cmd":null,"flag":"1"})", true},
        {"extra non-string key", R"({"cmd":"8","flag":"1","n":1})", true},
        {"huge", R"({"cmd":"8","flag":"1","pad":")" + std::string(200'000, 'x') + "\"}", true},
        {"deeply nested", nested(200'000), true},
        {"deeply nested in an object", R"({"cmd":"8","flag":"1","x":)" + nested(5'000) + "}", true},
        {"control characters", "{\"cmd\":\"8\n[error] forged line\x1b[2J\"}", true},
        {"show video as a reply", R"({"cmd":"6","flag":"1"})", false},
        {"unknown command", R"({"cmd":"99","flag":"1"})", false},
        {"negative close", R"({"cmd":"-8","flag":"1"})", false},
        {"cmd with a suffix", R"({"cmd":"8x","flag":"1"})", false},
        {"cmd with a space", R"({"cmd":" 8","flag":"1"})", false},
        {"cmd as a fraction", R"({"cmd":"8.0","flag":"1"})", false},
        {"cmd out of range", R"({"cmd":"99999999999999999999","flag":"1"})", false},
        {"no cmd", R"({"flag":"1"})", false},
        {"flag 01", R"({"cmd":"8","flag":"01"})", false},
        {"flag with a space", R"({"cmd":"9","flag":"1 "})", false},
        {"no flag", R"({"cmd":"9"})", false},
    };
    AdsManagerInfo& bridge = makeBridge();
    int runs = 0;
    bridge.PlayAdsVideo([&] { ++runs; });
    // Counted after the request, so anything PlayAdsVideo itself sent is not blamed on the
    // replies.
    const std::size_t sent = host->sent().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log grows across cases; searching from this offset keeps an earlier case's error
        // from satisfying this one.
        const std::size_t logged = logs.text().size();
        reply(c.text);
        frame();
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(bridge.onRewardedSuccessful) << "the callback stays pending";
        EXPECT_EQ(logs.text().find("ReceiveJavaMessage erro", logged) != std::string::npos, c.loggedAsError);
    }
    EXPECT_TRUE(logIsClean()) << logs.text().substr(0, 2000);
    EXPECT_FALSE(logs.contains("\n[error] forged line"));
    EXPECT_TRUE(logs.contains("\\n[error] forged line\\x1b[2J"));
    EXPECT_EQ(host->sent().size(), sent) << "bad replies send nothing";

    // No new request is made: this answers the one from before the loop, which proves it survived
    // every case.
    reply(R"({"cmd":"8","flag":"1"})");
    frame();
    EXPECT_EQ(runs, 1) << "a good reply still works after all that";
}

TEST_F(HostReplyInputTest, ASuccessReplyWithNoRequestPendingDoesNothing) {
    AdsManagerInfo& bridge = makeBridge();
    for (const char* text : {R"({"cmd":"8","flag":"1"})", R"({"cmd":"9","flag":"1"})"}) {
        reply(text);
    }
    frame();
    EXPECT_FALSE(bridge.onRewardedSuccessful);
    bridge.ReceiveVideoReward(); // the host's direct entry, with nothing pending
    int runs = 0;
    bridge.AddInsertScreenAds([&] { ++runs; });
    EXPECT_EQ(runs, 0) << "earlier successes are not saved up for a later request";
    // Two successes arrive before one frame, yet the single request may be paid only once.
    reply(R"({"cmd":"9","flag":"1"})");
    reply(R"({"cmd":"9","flag":"1"})");
    frame();
    EXPECT_EQ(runs, 1);
}

} // namespace
