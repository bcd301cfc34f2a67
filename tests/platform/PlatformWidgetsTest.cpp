/*
 * Builds small widget objects in a test world, triggers them through button clicks, events and
 * activation changes, and checks the resulting component state, log text or files. Inputs reach
 * the widgets through engine-wide preferences and settings, which tests fill before the trigger.
 * The fixture isolates the services and clears the settings after each test, so no value carries
 * over.
 */
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/browser.h"
#include "engine/services/game_service.h"
#include "engine/services/leaderboard_screen.h"
#include "engine/services/local_game_service.h"
#include "engine/services/settings.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/AppVersion.h"
#include "platform/PrivacyButtonControl.h"
#include "platform/URLButton.h"
#include "tests/engine/scoped_services.h"
#include "tests/engine/store/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

class PlatformWidgetsTest : public ::testing::Test {
protected:
    // The world goes first, so its components are destroyed before the settings are emptied.
    ~PlatformWidgetsTest() override {
        world_.reset();
        engine::settings().clear();
    }
    // Adds the image and button before the caller adds the widget under test, so the widget finds
    // them when it is created. The world owns the returned object.
    engine::GameObject& buttonObject(const char* name) {
        engine::GameObject& o = world().createObject(name);
        o.addComponent<engine::RectTransform>();
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>();
        return o;
    }
    engine::World& world() { return *world_; }

private:
    engine::test::ScopedServices services_;
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};

TEST_F(PlatformWidgetsTest, PrivacyButtonIsAvailableOnlyWhenConsentRulesApply) {
    struct Case {
        int applicable;
        float alpha;
        bool interactable;
    };
    engine::GameObject& o = buttonObject("Privacy");
    auto& privacy = o.addComponent<PrivacyButtonControl>();
    auto* image = o.getComponent<engine::Image>();
    auto* button = o.getComponent<engine::Button>();
    // The state before any event: dimmed, not clickable, but with its click listener already
    // attached.
    EXPECT_EQ(image->color.a, 0.5f);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    // Only 1 enables the button. The value 2 gives the same result as 0, so a plain non-zero test
    // in the widget would fail here.
    for (Case c : {Case{1, 1.0f, true}, Case{0, 0.5f, false}, Case{2, 0.5f, false}}) {
        engine::prefs().setInt("isGDPRApplicable", c.applicable);
        // The event text has no bearing on the result; the preference set just before decides it.
        privacy.OnGDPRVerifiedEvent("ignored");
        EXPECT_EQ(image->color.a, c.alpha) << c.applicable;
        EXPECT_EQ(button->interactable(), c.interactable) << c.applicable;
    }
    // Deactivation must remove the listener and reactivation add it back once. A count of 2 at the
    // end would mean a click runs the action twice.
    o.setActive(false);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    o.setActive(true);
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    EXPECT_FALSE(button->interactable()) << "each activation starts dimmed";
}

TEST_F(PlatformWidgetsTest, UrlButtonOpensItsTrimmedChildTextOncePerClick) {
    engine::test::TempDir dir;
    const auto script = dir.path() / "opener";
    const auto out = dir.path() / "opened";
    {
        // The inner scope closes the stream, so the script is complete on disk before it is made
        // executable and run.
        std::ofstream s(script);
        // The script appends its first argument as one line, so the output file records both how
        // often it ran and with which address.
        s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::settings().set("browser.command", script.string());

    engine::GameObject& o = buttonObject("Link");
    engine::GameObject& child = world().createObject("Text", &o.transform());
    child.addComponent<engine::RectTransform>();
    child.addComponent<engine::Text>("  https://example.com/page \n");
    o.addComponent<URLButton>();
    auto* button = o.getComponent<engine::Button>();
    // Switching off and on repeats the listener's attachment; one left over from the first
    // activation would open the address more than once per click.
    o.setActive(false);
    o.setActive(true);
    button->onClick.invoke();
    button->onClick.invoke();

    std::string opened;
    // The opener may still be running after invoke returns, so the file is polled until it holds
    // two lines, for about 200 x 10 ms = 2 s at least before giving up. A file that does not exist
    // yet reads as empty.
    for (int i = 0; i < 200 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        opened = text.str();
    }
    EXPECT_EQ(opened, "https://example.com/page\nhttps://example.com/page\n");
}

TEST_F(PlatformWidgetsTest, UrlButtonWithoutChildTextOrWithABadAddressOpensNothing) {
    // With a command that does not exist, an address let through by mistake still starts no real
    // browser.
    engine::settings().set("browser.command", "/nonexistent/opener");
    engine::GameObject& bare = buttonObject("Bare");
    bare.addComponent<URLButton>();
    engine::log::Capture logs;
    bare.getComponent<engine::Button>()->onClick.invoke();
    // Missing text is passed over silently, whereas the refused address below must leave a log
    // line.
    EXPECT_FALSE(logs.contains("browser"));

    engine::GameObject& bad = buttonObject("Bad");
    engine::GameObject& child = world().createObject("Text", &bad.transform());
    child.addComponent<engine::RectTransform>();
    child.addComponent<engine::Text>("file:///etc/passwd");
    bad.addComponent<URLButton>();
    bad.getComponent<engine::Button>()->onClick.invoke();
    EXPECT_TRUE(logs.contains("refused to open \"file:///etc/passwd\""));
}

TEST_F(PlatformWidgetsTest, AppVersionShowsTheBuildVersion) {
    engine::GameObject& o = world().createObject("Version");
    o.addComponent<engine::RectTransform>();
    // The placeholder proves that the component wrote the text itself.
    auto& text = o.addComponent<engine::Text>("?");
    o.addComponent<AppVersion>();
    EXPECT_EQ(text.text, CURBSIDE_VERSION);
    // Equality alone would also accept an empty version macro.
    EXPECT_FALSE(text.text.empty());
}

TEST_F(PlatformWidgetsTest, LocalLeaderboardScreenListsTheBestScoreAndCloses) {
    engine::LocalGameService local;
    local.setBoardTitle("CgkIboard", "通过的关卡");
    local.reportScore("CgkIboard", 12, {});
    // The lower second score must leave 12 as the one listed.
    local.reportScore("CgkIboard", 9, {});
    local.showLeaderboardUI();
    engine::GameObject* screen = world().find("LeaderboardScreen");
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> texts;
    for (auto* text : screen->getComponentsInChildren<engine::Text>()) {
        texts.push_back(text->text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "12"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "通过的关卡"), texts.end()) << "the board's title";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "CgkIboard"), texts.end()) << "not its id";
    screen->getComponent<engine::LeaderboardScreen>()->close();
    // The screen is looked for only after a step, so close may leave the object's removal to the
    // world's next update.
    world().step(1.0f / 60);
    EXPECT_EQ(world().find("LeaderboardScreen"), nullptr);
}

} // namespace
