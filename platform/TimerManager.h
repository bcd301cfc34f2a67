#pragma once

#include "engine/core/component.h"
#include "engine/core/single_instance.h"

/// Play-time bookkeeping, and an interstitial when the player comes back after a long absence.
/// Lives for the whole run of the app; a later copy destroys itself.
class TimerManager : public engine::Component {
public:
    /// Shortest absence, in seconds, that brings an interstitial on return.
    static constexpr float kAbsenceForInterstitial = 60.0f;

    /// The timer manager.
    static inline engine::SingleInstance<TimerManager> Instance;

    /// Seconds of play accumulated over the runs (nothing reads it).
    float AdTimer = 0;
    /// Length of the last absence, in seconds.
    float PauseTimer = 0;
    /// Real-time stamps, seconds since the app started.
    float recordedTime = 0;
    float currentTime = 0;
    float TimeAtPause = 0;
    float TimeAtFocus = 0;

    void awake() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;

    /// A run starts.
    void recordTime();
    /// A run ends: adds its length to AdTimer.
    void IncreaseTime();

private:
    float now() const;
    bool awayRecorded_ = false; // focus was lost and not yet regained
};
