/*
 * Calls showLeaderBoard on a manager in a test world and compares the service calls it causes, in
 * order, with an expected journal. Progress comes from the "CurrentLevel" preference, so tests set
 * it before making the request. Two tests use engine::LocalGameService instead, to check what it
 * stores and what its screen shows.
 */
#include "platform/LeaderBoardManager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/game_service.h"
#include "engine/services/local_game_service.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "tests/engine/scoped_services.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// A game service that records every call and answers sign-in as told.
class RecordingService : public engine::GameService {
public:
    explicit RecordingService(std::vector<std::string>& journal, bool signInSucceeds)
        : journal_(journal), signInSucceeds_(signInSucceeds) {}
    // Answers before returning, so everything the manager does after sign-in is already in the
    // journal when showLeaderBoard returns.
    void authenticate(std::function<void(bool)> done) override {
        journal_.push_back("sign-in");
        done(signInSucceeds_);
    }
    void reportScore(const std::string& board, std::int64_t score, std::function<void(bool)> done) override {
        journal_.push_back("report " + board + " " + std::to_string(score));
        done(true);
    }
    void showLeaderboardUI() override { journal_.push_back("screen"); }

private:
    std::vector<std::string>& journal_;
    bool signInSucceeds_;
};

class LeaderBoardManagerTest : public ::testing::Test {
protected:
    // services_ is declared last and so would be destroyed first; resetting the world here lets
    // its components go while the services are still installed.
    ~LeaderBoardManagerTest() override { world_.reset(); }
    // Installs the recorder before the component exists. The returned reference belongs to world_
    // and dies when world_ is replaced.
    LeaderBoardManager& make(bool signInSucceeds) {
        services_.use(std::make_unique<RecordingService>(journal, signInSucceeds));
        return world_->createObject("LeaderBoard").addComponent<LeaderBoardManager>();
    }

    std::vector<std::string> journal;
    engine::log::Capture logs;
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();

    engine::test::ScopedServices services_;
};

TEST_F(LeaderBoardManagerTest, FirstRequestSignsInReportsCompletedLevelsAndOpensTheScreen) {
    struct Case {
        int currentLevel;
        std::vector<std::string> expected;
    };
    // The reported score is one less than CurrentLevel: 61 gives 60, while 0 and 1 leave no
    // completed level, so no report is expected.
    const std::vector<Case> cases = {
        {0, {"sign-in", "screen"}},
        {1, {"sign-in", "screen"}},
        {2, {"sign-in", "report CgkIcurbside0level 1", "screen"}},
        {61, {"sign-in", "report CgkIcurbside0level 60", "screen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        journal.clear();
        // Replacing the world destroys the previous case's manager, so each case starts with one
        // that has not signed in.
        world_ = std::make_unique<engine::World>();
        engine::prefs().setInt("CurrentLevel", c.currentLevel);
        LeaderBoardManager& manager = make(true);
        manager.showLeaderBoard();
        EXPECT_EQ(journal, c.expected);
        EXPECT_TRUE(manager.initializationSuccessFull);
    }
    EXPECT_TRUE(logs.contains("Reporting score 60 on leaderboard CgkIcurbside0level\n"));
}

TEST_F(LeaderBoardManagerTest, SignedInRequestDoesNotSignInAgain) {
    engine::prefs().setInt("CurrentLevel", 5);
    LeaderBoardManager& manager = make(true);
    manager.showLeaderBoard();
    // Drops the first request's entries, leaving only what the second one causes: a report of 5 -
    // 1 = 4 and the screen.
    journal.clear();
    manager.showLeaderBoard();
    EXPECT_EQ(journal, (std::vector<std::string>{"report CgkIcurbside0level 4", "screen"}));
}

TEST_F(LeaderBoardManagerTest, FailedSignInDoesNothingAndTheNextPressTriesAgain) {
    engine::prefs().setInt("CurrentLevel", 5);
    LeaderBoardManager& manager = make(false);
    manager.showLeaderBoard();
    manager.showLeaderBoard();
    // Two presses leave two sign-ins and nothing else, so a refusal is neither remembered nor
    // followed by a report or the screen.
    EXPECT_EQ(journal, (std::vector<std::string>{"sign-in", "sign-in"}));
    EXPECT_FALSE(manager.initializationSuccessFull);
    manager.ReportScore(3);
    EXPECT_EQ(journal.size(), 2u) << "no report while signed out";
    EXPECT_FALSE(logs.contains("Reporting score"));
}

TEST_F(LeaderBoardManagerTest, LocalServiceKeepsTheBestScoreInTheStore) {
    engine::LocalGameService local;
    bool signedIn = false;
    local.authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    // 7 replaces 3, but the later 5 must not replace 7. The empty callback also requires the
    // service to accept a report without a completion function.
    for (std::int64_t score : {3, 7, 5}) {
        local.reportScore("board", score, {});
    }
    EXPECT_EQ(engine::LocalGameService::bestScore("board"), 7);
    EXPECT_EQ(engine::LocalGameService::bestScore("other"), 0);
    EXPECT_EQ(engine::prefs().getString("LocalBoard.board"), "7");
}

TEST_F(LeaderBoardManagerTest, LocalScreenShowsTheBoardUnderItsTitle) {
    engine::prefs().setInt("CurrentLevel", 5);
    services_.use(std::make_unique<engine::LocalGameService>());
    LeaderBoardManager& manager = world_->createObject("LeaderBoard").addComponent<LeaderBoardManager>();
    manager.showLeaderBoard();
    engine::GameObject* screen = world_->find("LeaderboardScreen");
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> texts;
    for (const auto* text : screen->getComponentsInChildren<engine::Text>()) {
        texts.push_back(text->text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "通过的关卡"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "4"), texts.end());
    // The screen must show the title in place of the raw board id.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), manager.AndroidLeaderboard), texts.end());
}

TEST_F(LeaderBoardManagerTest, BoardIdsAreSettings) {
    LeaderBoardManager& manager = make(true);
    EXPECT_EQ(manager.iOSLeaderBoardId, "com.custom.fareline.level");
    // Only the length is checked here; the report entries expected above pin the text,
    // "CgkIcurbside0level", which has 18 characters.
    EXPECT_EQ(manager.AndroidLeaderboard.size(), 18u);
}

} // namespace
