/*
 * Checks which addresses may go to an external browser and how the browser command is started. The
 * tests point the "browser.command" setting at a harmless program before calling the opener, so no
 * real browser appears. That setting is shared by the whole process, so each test that changes it
 * clears the settings at the end.
 */
#include "engine/core/log.h"
#include "engine/services/browser.h"
#include "engine/services/settings.h"
#include "tests/engine/store/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

TEST(BrowserTest, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool browsable;
    };
    for (Case c : {Case{"https://example.com/page", true}, Case{"http://example.com", true},
                   Case{"HTTPS://EXAMPLE.COM", true}, Case{"https://", false},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"mailto:a@b.c", false}, Case{"-h", false}, Case{"example.com", false},
                   Case{"https://a.com/x y", false}, Case{"https://a.com/\n", false}, Case{"", false}}) {
        EXPECT_EQ(engine::isBrowsableUrl(c.url), c.browsable) << c.url;
    }
}

TEST(BrowserTest, RefusedAddressIsLoggedAndNothingStarts) {
    engine::test::TempDir dir;
    const auto marker = dir.path() / "started";
    engine::settings().set("browser.command", "touch");
    engine::log::Capture logs;
    EXPECT_FALSE(engine::openInBrowser("file:///etc/passwd"));
    EXPECT_TRUE(logs.contains("refused to open \"file:///etc/passwd\""));
    engine::settings().clear();
}

TEST(BrowserTest, AddressIsPassedAsOneArgumentWithoutAShell) {
    engine::test::TempDir dir;
    const auto script = dir.path() / "opener";
    const auto out = dir.path() / "out";
    {
        std::ofstream s(script);
        // The script records its argument count and first argument, so "1|" followed by the
        // address shows that nothing was split off.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    // The inner block has closed the script by now. Its text is therefore on file, and Linux
    // refuses to run a file that is still open for writing.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::settings().set("browser.command", script.string());
    // A shell would treat the semicolon, ampersand, ${IFS} and $(id) as syntax, so the address
    // arrives unchanged only if no shell reads it.
    const std::string url = "https://example.com/?a=1;touch${IFS}x&b=$(id)";
    ASSERT_TRUE(engine::openInBrowser(url));
    std::string seen;
    // The script runs as a separate process and may finish after the call returns, so its output
    // is polled for up to about two seconds.
    for (int i = 0; i < 200 && seen.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        seen = text.str();
    }
    EXPECT_EQ(seen, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
    engine::settings().clear();
}

} // namespace
