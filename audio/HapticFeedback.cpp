/*
 * Gates haptic taps on the vibration setting, read at each call.
 */
#include "audio/HapticFeedback.h"

#include "audio/SettingsPanelControl.h"

void HapticFeedback(engine::HapticStyle style) {
    if (SettingsPanelControl::vibrationAllowed()) {
        engine::haptics().impact(style);
    }
}
