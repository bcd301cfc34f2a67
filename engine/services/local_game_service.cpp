/*
 * Keeps scores without a remote service. A report raises the saved best only when it is beaten,
 * and also adds the board to this run's list. Showing the screen walks that list, pairing each
 * title with the best score read back from the store. The `done` callbacks run before the call
 * returns.
 */
#include "engine/services/local_game_service.h"

#include "engine/core/world.h"
#include "engine/services/leaderboard_screen.h"
#include "engine/store/pref_store.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

std::string boardKey(const std::string& boardId) {
    return "LocalBoard." + boardId;
}

} // namespace

void LocalGameService::authenticate(std::function<void(bool)> done) {
    if (done) {
        done(true);
    }
}

void LocalGameService::reportScore(const std::string& boardId, std::int64_t score,
                                   std::function<void(bool)> done) {
    if (score > bestScore(boardId)) {
        prefs().setString(boardKey(boardId), std::to_string(score));
    }
    // Boards stay in order of first report, once each, even when the score was no new best.
    if (std::find(boards_.begin(), boards_.end(), boardId) == boards_.end()) {
        boards_.push_back(boardId);
    }
    if (done) {
        done(true);
    }
}

void LocalGameService::showLeaderboardUI() {
    // Counted before the world check, so a request with no world counts too.
    ++screensShown_;
    World* world = World::current();
    if (!world) {
        return;
    }
    std::vector<LeaderboardScreen::Entry> entries;
    for (const std::string& board : boards_) {
        const auto title = titles_.find(board);
        entries.emplace_back(title != titles_.end() ? title->second : board, bestScore(board));
    }
    LeaderboardScreen::show(*world, entries);
}

void LocalGameService::setBoardTitle(const std::string& boardId, const std::string& title) {
    titles_[boardId] = title;
}

std::int64_t LocalGameService::bestScore(const std::string& boardId) {
    const std::string text = prefs().getString(boardKey(boardId));
    std::int64_t value = 0;
    // On text that is no number or does not fit, from_chars leaves `value` alone, so the result is
    // 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace engine
