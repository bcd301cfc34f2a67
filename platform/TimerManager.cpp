/*
 * Measures runs and absences with real-time stamps. recordTime must come before IncreaseTime,
 * which adds the difference of the two stamps; focus loss and gain form a second, separate pair.
 */
#include "platform/TimerManager.h"

#include "engine/core/world.h"
#include "platform/AdsManagerInfo.h"

void TimerManager::awake() {
    if (!Instance.keepFirst(*this)) {
        return;
    }
}

void TimerManager::onDestroy() {
    Instance.withdraw(*this);
}

float TimerManager::now() const {
    return static_cast<float>(world().realtimeNow());
}

void TimerManager::recordTime() {
    recordedTime = now();
}

void TimerManager::IncreaseTime() {
    currentTime = now();
    AdTimer += currentTime - recordedTime;
}

void TimerManager::onApplicationFocus(bool focused) {
    if (!focused) {
        TimeAtPause = now();
        awayRecorded_ = true;
        return;
    }
    TimeAtFocus = now();
    // A focus gain without a loss before it (the first one at start-up) is no absence.
    PauseTimer = awayRecorded_ ? TimeAtFocus - TimeAtPause : 0.0f;
    awayRecorded_ = false;
    // Leaving at 100 s and returning at 165 s gives 65 and asks for an interstitial; returning at
    // 150 s does not.
    if (PauseTimer >= kAbsenceForInterstitial && AdsManagerInfo::Instance) {
        AdsManagerInfo::Instance->AddInsertScreenAds([] {});
    }
}
