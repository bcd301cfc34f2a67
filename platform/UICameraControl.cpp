/*
 * Claims the shared instance on awake and withdraws from it on destruction.
 */
#include "platform/UICameraControl.h"

#include "engine/core/world.h"

void UICameraControl::awake() {
    if (!Instance.keepFirst(*this)) {
        return;
    }
}

void UICameraControl::onDestroy() {
    Instance.withdraw(*this);
}
