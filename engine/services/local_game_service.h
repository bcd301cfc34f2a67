#pragma once

#include "engine/services/game_service.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A game service on this machine: sign-in always succeeds, each board keeps its best score in the
/// saved progress store (key "LocalBoard." + board id), and the leaderboard screen is drawn by the
/// engine's canvas in the running world, each board under its title (its id until it has one).
class LocalGameService : public GameService {
public:
    void authenticate(std::function<void(bool)> done) override;
    void reportScore(const std::string& boardId, std::int64_t score, std::function<void(bool)> done) override;
    void showLeaderboardUI() override;
    void setBoardTitle(const std::string& boardId, const std::string& title) override;

    /// The best score reported to `boardId`, 0 if none.
    static std::int64_t bestScore(const std::string& boardId);
    /// How often the leaderboard screen was asked for.
    int screensShown() const { return screensShown_; }

private:
    std::vector<std::string> boards_; // boards reported to in this run, shown on the screen
    std::map<std::string, std::string> titles_;
    int screensShown_ = 0;
};

} // namespace engine
