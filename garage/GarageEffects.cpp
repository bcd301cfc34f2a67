/*
 * Free functions that pass garage events on to scene-wide objects: sound and badge calls do
 * nothing when their target is absent, while a reward wait falls back to the caller's own
 * component.
 */
#include "garage/GarageEffects.h"

#include "audio/AudioManager.h"
#include "platform/AdsManagerInfo.h"
#include "screens/HomePanelControl.h"

void PlayGarageSound(const char* name, float volume) {
    if (AudioManager* audio = AudioManager::Instance.get()) {
        audio->playSFX(name, volume);
    }
}

void RefreshHomeBadge() {
    if (HomePanelControl* home = HomePanelControl::Instance) {
        home->CheckForButtonState();
    }
}

void StartRewardRoutine(engine::Component& owner, engine::Routine routine) {
    engine::Component& runner = AdsManagerInfo::Instance ? *AdsManagerInfo::Instance : owner;
    runner.startRoutine(std::move(routine));
}
