#pragma once

#include "engine/core/component.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

/// The local game service's leaderboard: a full-screen canvas listing each board's best score, with a
/// close button. Kept across scene loads until closed.
class LeaderboardScreen : public Component {
public:
    /// One line: board title and best score.
    using Entry = std::pair<std::string, std::int64_t>;

    /// What the screen says, in the player's language; the app sets it.
    struct Words {
        std::string title, noScores, player, close;
    };
    static void setWords(Words words);

    /// Opens the screen over everything in `world`, replacing one already open.
    static LeaderboardScreen& show(World& world, const std::vector<Entry>& entries);
    /// The close button.
    void close();
};

} // namespace engine
