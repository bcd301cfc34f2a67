#pragma once

#include "engine/core/component.h"
#include "engine/core/single_instance.h"

#include <cstdint>
#include <string>

/// Reports the number of completed levels to the platform's game service and opens its leaderboard.
/// Lives for the whole run of the app; a later copy destroys itself.
class LeaderBoardManager : public engine::Component {
public:
    /// The manager.
    static inline engine::SingleInstance<LeaderBoardManager> Instance;

    /// Board id on the other mobile platform (setting "leaderboard.ios"); not used when reporting.
    std::string iOSLeaderBoardId;
    /// The board scores are reported to (setting "leaderboard.android").
    std::string AndroidLeaderboard;
    /// The local player has been signed in.
    bool initializationSuccessFull = false;

    LeaderBoardManager();
    void awake() override;
    void onDestroy() override;

    /// The leaderboard button: signs in first if needed, reports the completed levels and opens the board.
    void showLeaderBoard();
    /// Result of the sign-in.
    void ProcessAuthentication(bool success);
    /// Reports `score` to AndroidLeaderboard when signed in.
    void ReportScore(std::int64_t score);
};
