#pragma once

#include "engine/core/component.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Text;
class Image;
class World;

/// The desktop's stand-in for an advert: a full-screen canvas overlay with a countdown and a close
/// button. While it is on screen it covers the app as an advert does on a phone: game time stands
/// still (the world's time scale is 0), the game's sound is silenced and touches reach only the overlay.
/// Reports once how it ended, then removes itself.
class AdOverlay : public Component {
public:
    enum class Kind {
        RewardedVideo, ///< the reward needs the countdown to run out; closing early forfeits it
        Interstitial,  ///< skippable at any time
    };
    /// Called once: true when the countdown ran out, false when it was closed before.
    using Finished = std::function<void(bool completed)>;
    /// What the overlay says, in the player's language; the app sets it.
    struct Words {
        std::string rewardedTitle, rewardedHint, advertTitle, advertHint, skip;
    };
    static void setWords(Words words);

    /// Builds the overlay over everything in `world` (kept across scene loads); it appears after
    /// `delay` seconds of game time, then counts down `seconds` of real time.
    static AdOverlay& show(World& world, Kind kind, float seconds, Finished finished, float delay = 0);

    Kind kind() const { return kind_; }
    /// The overlay is on screen (its delay is over and it has not finished).
    bool covering() const { return covering_; }
    /// Seconds left on the countdown.
    float remaining() const { return remaining_; }
    /// The close (or skip) button was pressed.
    void close();
    /// Takes back an overlay that has not appeared yet, without reporting; nothing once it covers.
    void withdraw();

    void update() override;
    void onDestroy() override;

private:
    void finish(bool completed);
    void cover(bool on);

    Kind kind_ = Kind::RewardedVideo;
    float duration_ = 0;
    float remaining_ = 0;
    Finished finished_;
    Text* countdown_ = nullptr;
    Image* ring_ = nullptr;
    GameObject* backdrop_ = nullptr;
    float delay_ = 0;
    bool covering_ = false;
    bool done_ = false;
};

} // namespace engine
