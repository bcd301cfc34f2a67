/*
 * Signs the player in on the first request for the leaderboard, not at start-up. showLeaderBoard
 * asks for the sign-in and returns; a successful answer reaches ProcessAuthentication, which calls
 * showLeaderBoard again, and this time the score is reported and the board opens. A failed sign-in
 * opens nothing, and the next request tries again.
 */
#include "platform/LeaderBoardManager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/game_service.h"
#include "engine/services/settings.h"
#include "engine/store/pref_store.h"
#include "text/LangMgr.h"

LeaderBoardManager::LeaderBoardManager()
    : iOSLeaderBoardId(engine::settings().get("leaderboard.ios", "com.custom.fareline.level")),
      AndroidLeaderboard(engine::settings().get("leaderboard.android", "CgkIcurbside0level")) {}

void LeaderBoardManager::awake() {
    // Every scene load names the board in the player's language, before a later copy removes itself.
    LangMgr& words = LangMgr::Instance();
    words.init();
    engine::gameService().setBoardTitle(AndroidLeaderboard, words.getWord("LEVELS PASSED"));
    if (!Instance.keepFirst(*this)) {
        return;
    }
}

void LeaderBoardManager::onDestroy() {
    Instance.withdraw(*this);
}

void LeaderBoardManager::showLeaderBoard() {
    if (!initializationSuccessFull) {
        // The answer may arrive after the manager is gone, so the callback checks the reference
        // first.
        engine::Ref<LeaderBoardManager> self(*this);
        engine::gameService().authenticate([self](bool success) {
            if (auto* manager = self.get()) {
                manager->ProcessAuthentication(success);
            }
        });
        return;
    }
    const int level = engine::prefs().getInt("CurrentLevel");
    // Level 5 reports 4 completed levels; level 1 reports nothing, but the board still opens.
    if (level > 1) {
        ReportScore(static_cast<std::int64_t>(level) - 1);
    }
    engine::gameService().showLeaderboardUI();
}

void LeaderBoardManager::ProcessAuthentication(bool success) {
    if (!success) {
        return;
    }
    // Has to be set before the call below, which would otherwise ask for another sign-in.
    initializationSuccessFull = true;
    showLeaderBoard();
}

void LeaderBoardManager::ReportScore(std::int64_t score) {
    if (!initializationSuccessFull) {
        return;
    }
    engine::log::info("Reporting score " + std::to_string(score) + " on leaderboard " + AndroidLeaderboard);
    engine::gameService().reportScore(AndroidLeaderboard, score, [](bool) {});
}
