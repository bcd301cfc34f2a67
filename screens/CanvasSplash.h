#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

/// The splash over the first seconds of the game: the phone or the tablet picture by screen shape,
/// gone after four seconds.
class CanvasSplash : public engine::Component {
public:
    /// Height over width below which the tablet splash is shown.
    static constexpr float kTabletAspect = 1.5f;
    /// Seconds the splash stays.
    static constexpr float kSplashSeconds = 4.0f;

    engine::Ref<engine::GameObject> SecondSplash;
    engine::Ref<engine::GameObject> iPhoneSplash;
    engine::Ref<engine::GameObject> iPadSplash;

    void awake() override;
    /// Deactivates the splash object.
    void LoadGame();
    /// Seconds until the splash goes (0 once it has gone).
    float secondsLeft() const;

private:
    double shownAt_ = 0;
};
