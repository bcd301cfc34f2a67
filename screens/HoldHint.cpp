/*
 * Shows a pulsing image while the taxi stands waiting for a hold. Each update() asks
 * TaxiWaitsForHold(): a no clears the waiting time and hides the image, a yes adds the frame time
 * until WaitSeconds is reached. The sign of shownFor_ alone records whether the hint is showing.
 */
#include "screens/HoldHint.h"

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "shared/TaxiState.h"

#include <algorithm>
#include <cmath>

void HoldHint::start() {
    hide();
}

bool HoldHint::TaxiWaitsForHold() const {
    const GameCanvasControl* hud = GCC.get();
    const TaxiState* taxi = hud ? hud->Car.get() : nullptr;
    if (!taxi || !hud->permitTouching) {
        return false;
    }
    if (const GameOverPanelControl* panel = hud->GOPC.get(); panel && panel->gameObject().activeSelf()) {
        return false;
    }
    return taxi->WaitsForHold();
}

void HoldHint::update() {
    if (!TaxiWaitsForHold()) {
        waited_ = 0;
        if (Showing()) {
            hide();
        }
        return;
    }
    const float dt = world().time().deltaTime;
    waited_ += dt;
    if (waited_ < WaitSeconds) {
        return;
    }
    engine::Image* hint = Hint.get();
    if (!hint) {
        return;
    }
    if (!Showing()) {
        // Zero rather than a negative value is what makes Showing() true from here on.
        shownFor_ = 0;
        hint->gameObject().setActive(true);
    } else {
        shownFor_ += dt;
    }
    // In, then from full to half and back, as the home screen's hint.
    const float pulse = std::max(0.0f, shownFor_ - FadeInSeconds) / PulseSeconds;
    // With the default times, 1.25 s on screen gives a pulse of 0.5, a cosine of -1 and so half
    // alpha. A fade time of 0 skips the division.
    hint->color.a = std::min(1.0f, FadeInSeconds > 0 ? shownFor_ / FadeInSeconds : 1.0f) *
                    (0.75f + 0.25f * std::cos(2 * engine::kPi * pulse));
}

void HoldHint::hide() {
    shownFor_ = -1;
    if (engine::Image* hint = Hint.get()) {
        hint->color.a = 0;
        hint->gameObject().setActive(false);
    }
}
