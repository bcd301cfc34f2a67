#pragma once

#include "engine/core/component.h"

#include <functional>

namespace engine {

class GameObject;
class Text;
class Image;
class World;

/// The desktop's stand-in for an advert: a full-screen canvas overlay with a countdown and a close
/// button. Reports once how it ended, then removes itself.
class AdOverlay : public Component {
public:
    enum class Kind {
        RewardedVideo, ///< the reward needs the countdown to run out; closing early forfeits it
        Interstitial,  ///< skippable at any time
    };
    /// Called once: true when the countdown ran out, false when it was closed before.
    using Finished = std::function<void(bool completed)>;

    /// Builds the overlay over everything in `world` (kept across scene loads) and starts it.
    static AdOverlay& show(World& world, Kind kind, float seconds, Finished finished);

    Kind kind() const { return kind_; }
    /// Seconds left on the countdown.
    float remaining() const { return remaining_; }
    /// The close (or skip) button was pressed.
    void close();

    void update() override;

private:
    void finish(bool completed);

    Kind kind_ = Kind::RewardedVideo;
    float duration_ = 0;
    float remaining_ = 0;
    Finished finished_;
    Text* countdown_ = nullptr;
    Image* ring_ = nullptr;
    bool done_ = false;
};

} // namespace engine
