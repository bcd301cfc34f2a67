#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// The platform's game service: sign-in of the local player and one or more leaderboards.
class GameService {
public:
    virtual ~GameService() = default;
    /// Signs the local player in; `done` gets the success flag (possibly later, on the main loop).
    virtual void authenticate(std::function<void(bool)> done) = 0;
    /// Reports `score` to board `boardId`; `done` gets whether the report was accepted.
    virtual void reportScore(const std::string& boardId, std::int64_t score,
                             std::function<void(bool)> done) = 0;
    /// Opens the service's own leaderboard screen.
    virtual void showLeaderboardUI() = 0;
    /// Gives board `boardId` the title its screen shows; a service that knows its boards' titles
    /// from the platform ignores it.
    virtual void setBoardTitle(const std::string& boardId, const std::string& title) {
        (void)boardId;
        (void)title;
    }
};

/// The process-wide game service; a local one if none was installed.
GameService& gameService();
/// Makes `service` the process-wide game service. Returns the previous one.
std::unique_ptr<GameService> installGameService(std::unique_ptr<GameService> service);

} // namespace engine
