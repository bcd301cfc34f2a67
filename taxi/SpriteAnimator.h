#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

/// A walking animation: cycles the object's sprite through its frames while playing, and puts the
/// standing look back when stopped.
class SpriteAnimator : public engine::Component {
public:
    /// The walking frames.
    std::vector<engine::Sprite> sprites = std::vector<engine::Sprite>(4);
    /// Frames per second.
    float FPS = 6;
    /// Seconds since the last frame change.
    float FPS_Counter = 0;
    /// Seconds per frame, computed before the first frame.
    float calulated_FPS = 0;

    void start() override;
    /// Starts the animation (the first frame change comes at once).
    void PlayWalkingAnimation();
    /// Ends the animation at its next frame.
    void StopWalkingAnimation() { PlayWalkAnimation = false; }

    /// True between a play and the frame after a stop.
    bool playing() const { return PlayWalkAnimation; }

private:
    engine::Routine animate();

    bool PlayWalkAnimation = false;
    engine::Sprite initialSprite;
    int currentSprite = 0;
    engine::Ref<engine::SpriteRenderer> sp;
    bool set = false;
};
