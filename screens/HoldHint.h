#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class GameCanvasControl;

/// The hold-to-drive hint of the run: once the taxi has stood `WaitSeconds` where only the player's
/// hold moves it on (after a drop-off, after the second chance), the hint fades in and pulses; it goes
/// at once when the player holds, the run ends or a panel opens. It never shows before the level's
/// first touch (the home screen has its own), while a passenger gets in or out, or after the finish.
class HoldHint : public engine::Component {
public:
    /// The display whose taxi is watched.
    engine::Ref<GameCanvasControl> GCC;
    /// The hint's image.
    engine::Ref<engine::Image> Hint;
    /// How long the taxi stands waiting before the hint shows, in seconds.
    float WaitSeconds = 1;
    /// How long the hint takes to fade in, and one pulse from full to half and back, in seconds.
    float FadeInSeconds = 0.25f, PulseSeconds = 2;

    void start() override;
    void update() override;
    /// The hint is on screen.
    bool Showing() const { return shownFor_ >= 0; }
    /// The taxi stands where only a hold moves it on, with nothing over the run.
    bool TaxiWaitsForHold() const;

private:
    void hide();

    float waited_ = 0;
    float shownFor_ = -1; // seconds on screen; negative while hidden
};
